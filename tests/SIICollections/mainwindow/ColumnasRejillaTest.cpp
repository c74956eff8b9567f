// Juegos de columnas de la rejilla: cabeceras, anchos desde el ancho de la ventana, alineaciones
// y lo que se conserva al redisponer.
#include <gtest/gtest.h>

#include "mainwindow/ColumnasRejilla.h"
#include "vb/VbError.h"

using namespace ventana;

namespace {

// Each case lays out a fresh grid at a window width of 20000. The presentados set must give 20
// columns and 15700 rows; the work set gives 37 columns and 7800 rows. Columns expected with width
// 0, such as 0, 19, 20 and 32, are the hidden ones.
TEST(ColumnasRejilla, AnchosYAlineacionesDeLosDosJuegos) {
  struct Caso {
    bool presentados;
    int col;
    const char* cabecera;
    int ancho;
    Alineacion alineacion;
  } casos[] = {
      {true, 0, "", 0, Alineacion::SinFijar},          {true, 1, "NIF", 1560, Alineacion::Izquierda},
      {true, 3, "Nombre", 3180, Alineacion::Izquierda}, {true, 5, "Base Imp.", 1280, Alineacion::Derecha},
      {true, 8, "N Factura", 2200, Alineacion::Izquierda}, {true, 19, "Presentación", 0, Alineacion::SinFijar},
      {false, 0, "Estado", 0, Alineacion::SinFijar},    {false, 2, "Fecha As.", 1280, Alineacion::Centro},
      {false, 13, "T. Rectif.(S/I)", 1540, Alineacion::Centro}, {false, 19, "Emitida por Terceros", 2520, Alineacion::Centro},
      {false, 20, "Medio Cobro", 0, Alineacion::Centro}, {false, 32, "idcontrol", 0, Alineacion::SinFijar},
      {false, 35, "No Deducible", 1180, Alineacion::SinFijar}, {false, 36, "Asiento", 960, Alineacion::SinFijar},
  };
  // A new grid and new options per case, so one case's layout cannot leak into the next.
  for (const Caso& c : casos) {
    Rejilla r;
    OpcionesColumnas o;
    o.vistaPresentados = c.presentados;
    o.anchoVentana = 20000;
    AplicarColumnas(r, o);
    EXPECT_EQ(r.Cols(), c.presentados ? 20 : 37);
    EXPECT_EQ(r.Rows(), c.presentados ? 15700 : 7800);
    EXPECT_EQ(r.TextMatrix(0, c.col), c.cabecera) << c.col;
    EXPECT_EQ(r.ColWidth(c.col), c.ancho) << c.cabecera;
    EXPECT_EQ(r.ColAlignment(c.col), c.alineacion) << c.cabecera;
  }
}

// The Canarian option grows the work set from 37 to 44 columns and moves "Asiento" from 36 to 43.
// ColumnaAsiento maps a column count to that column's index: 44 gives 43 and 37 gives 36.
// igualarAnchoFecha makes the width of column 2 equal to that of column 4.
TEST(ColumnasRejilla, ColaCanariaFechaDeRegistroEIgualarFecha) {
  Rejilla r;
  OpcionesColumnas o;
  o.anchoVentana = 20000;
  o.igicDesdeOctubre2025 = true;
  o.cabeceraFecha = "Fecha Reg.";
  o.igualarAnchoFecha = true;
  AplicarColumnas(r, o);
  EXPECT_EQ(r.Cols(), 44);
  EXPECT_EQ(r.TextMatrix(0, 36), "Ejer. Deduccion");
  EXPECT_EQ(r.ColAlignment(37), Alineacion::Centro);
  EXPECT_EQ(r.TextMatrix(0, 43), "Asiento");
  EXPECT_EQ(r.ColAlignment(43), Alineacion::Izquierda);
  EXPECT_EQ(r.TextMatrix(0, 2), "Fecha Reg.");
  EXPECT_EQ(r.ColWidth(2), r.ColWidth(4));
  EXPECT_EQ(ColumnaAsiento(44), 43);
  EXPECT_EQ(ColumnaAsiento(37), 36);
}

// With conservarContenido set, a second layout only resets headers, widths and alignments. Cell
// text and cell colour survive. Switching from work to presentados keeps all 37 columns, and
// column 25 keeps the hand-set width of 777.
TEST(ColumnasRejilla, ConservarContenidoSoloReponeCabecerasAnchosYAlineaciones) {
  // Presentados sobre una rejilla de trabajo: quedan 37 columnas y las 20-36 no se tocan.
  Rejilla r;
  OpcionesColumnas o;
  o.anchoVentana = 20000;
  AplicarColumnas(r, o);
  // Three rows means the header plus two data rows.
  r.Rows(3);
  r.TextMatrix(1, 3, "Cliente");
  r.CellBackColor(1, 3, kColorMarca);
  r.ColWidth(25, 777);
  o.vistaPresentados = true;
  o.conservarContenido = true;
  AplicarColumnas(r, o);
  EXPECT_EQ(r.Cols(), 37);
  EXPECT_EQ(r.TextMatrix(0, 19), "Presentación");
  EXPECT_EQ(r.ColWidth(25), 777);
  EXPECT_EQ(r.TextMatrix(1, 3), "Cliente");
  EXPECT_EQ(r.CellBackColor(1, 3), kColorMarca);

  // Trabajo sobre una de presentados: pasa a 37 columnas con las filas donde estaban.
  Rejilla p;
  OpcionesColumnas op;
  op.anchoVentana = 20000;
  op.vistaPresentados = true;
  AplicarColumnas(p, op);
  p.Rows(2);
  p.TextMatrix(1, 8, "F-1");
  op.vistaPresentados = false;
  op.conservarContenido = true;
  AplicarColumnas(p, op);
  EXPECT_EQ(p.Cols(), 37);
  EXPECT_EQ(p.Rows(), 2);
  EXPECT_EQ(p.TextMatrix(1, 8), "F-1");
  EXPECT_EQ(p.TextMatrix(0, 36), "Asiento");

  // Al redisponer, la cabecera de la columna 0 (oculta) se conserva: la lectura de recibidas
  // la usa como "Mes".
  p.TextMatrix(0, 0, "Mes");
  AplicarColumnas(p, op);
  EXPECT_EQ(p.TextMatrix(0, 0), "Mes");
}

// Sorting rows 1 to 4 on column 1 compares numeric text by value, with "." as thousands separator
// and "," as decimal. So 99,50 comes before 1.000,00, which comes before 1.250,00. Non-numeric
// "abc" sorts after all the numbers.
TEST(Rejilla, OrdenAscendenteNumerosPorValorYTextosComoTexto) {
  Rejilla r;
  r.Cols(3);
  r.Rows(5);
  const char* bases[] = {"1.250,00", "99,50", "1.000,00", "abc"};
  for (int i = 0; i < 4; ++i) r.TextMatrix(i + 1, 1, bases[i]);
  r.OrdenarAscendente(1, 1, 4);
  EXPECT_EQ(r.TextMatrix(1, 1), "99,50");
  EXPECT_EQ(r.TextMatrix(2, 1), "1.000,00");
  EXPECT_EQ(r.TextMatrix(3, 1), "1.250,00");
  EXPECT_EQ(r.TextMatrix(4, 1), "abc");
}

// A grid with only the header and one data row refuses to remove that row, raising VbError 30015.
// FAIL() catches the case where nothing is thrown.
TEST(Rejilla, NoQuitaLaUltimaFilaNoFija) {
  Rejilla r;
  r.Rows(2);
  try {
    r.RemoveItem(1);
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), 30015);
  }
}

}  // namespace
