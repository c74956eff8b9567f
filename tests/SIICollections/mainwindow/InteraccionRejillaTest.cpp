// Rejilla de la ventana: orden por cabecera, resumen del registro como ayuda, Supr en
// "Pendientes" (con lo que se quita de la colección) y movimiento del puntero.
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/VentanaPrueba.h"

using namespace ventana;

namespace prueba {
namespace {

class ReceptorColecciones : public OrdenesNoDisponibles {
public:
  std::vector<AccionMenu> pedidas;
  std::string Operacion(FrmSII&, const AccionMenu& a) override {
    pedidas.push_back(a);
    return {};
  }
};

class InteraccionRejilla : public PruebaVentana {
protected:
  FrmSII& Pendientes(int filas, std::shared_ptr<ReceptorColecciones> r = nullptr) {
    PuertosFrmSII p = Puertos();
    if (r) p.ordenes = r;
    FrmSII& v = Abrir(false, p);
    v.Configura_Flex(false, false, false);
    v.FX1.Rows(filas + 1);
    for (int i = 1; i <= filas; ++i) {
      v.FX1.TextMatrix(i, 3, "Nombre " + std::to_string(i));
      v.FX1.TextMatrix(i, 1, "B0000000" + std::to_string(i));
      v.FX1.TextMatrix(i, 2, "0" + std::to_string(i) + "/01/26");
      v.FX1.TextMatrix(i, 5, std::to_string(100 - i) + ",00");
      v.FX1.TextMatrix(i, 7, "F-" + std::to_string(i));
      v.FX1.TextMatrix(i, 36, std::to_string(i * 10));
    }
    return v;
  }
};

TEST_F(InteraccionRejilla, ClicEnCabeceraOrdenaAscendenteYEnFilaDaElResumen) {
  FrmSII& v = Pendientes(3);
  v.ElegirLibro(1);
  v.Configura_Flex(false, false, false);
  v.FX1.Rows(4);
  const char* bases[] = {"", "300,00", "20,00", "1.000,00"};
  for (int i = 1; i <= 3; ++i) {
    v.FX1.TextMatrix(i, 5, bases[i]);
    v.FX1.TextMatrix(i, 3, "N" + std::to_string(i));
  }
  v.FX1.MouseRow = 0;
  v.FX1.MouseCol = 5;
  for (int vez = 0; vez < 2; ++vez) {
    v.FX1_Click();
    EXPECT_EQ(v.FX1.TextMatrix(1, 5), "20,00");
    EXPECT_EQ(v.FX1.TextMatrix(3, 5), "1.000,00");
  }
  v.FX1.MouseRow = 1;
  v.FX1.TextMatrix(1, 1, "B1");
  v.FX1.TextMatrix(1, 2, "02/01/26");
  v.FX1.TextMatrix(1, 36, "77");
  v.FX1_Click();
  EXPECT_EQ(v.FX1.ToolTipText, "N2>> Nif: B1 Fecha Asiento: 02/01/26 Asiento: 77");
  // Sin filas de datos, el clic no cambia nada.
  v.FX1.Rows(1);
  v.FX1_Click();
  EXPECT_EQ(v.FX1.ToolTipText, "N2>> Nif: B1 Fecha Asiento: 02/01/26 Asiento: 77");
  // En "Correcto" el clic borra la ayuda.
  v.SeleccionarPestana(1);
  v.FX1.Rows(2);
  v.FX1_Click();
  EXPECT_EQ(v.FX1.ToolTipText, "");
}

TEST_F(InteraccionRejilla, SuprQuitaElBloqueYSusRegistrosDeLaColeccion) {
  auto r = std::make_shared<ReceptorColecciones>();
  FrmSII& v = Pendientes(5, r);
  // Las tres últimas filas, seleccionadas de abajo arriba.
  v.FX1.Row = 5;
  v.FX1.RowSel = 3;
  ui->EsperarCaja(ui::vbYes, "¿Desea eliminar del envio los documentos seleccionados?");
  v.FX1_KeyDown(kTeclaSupr);
  EXPECT_EQ(v.FX1.Rows(), 3);
  EXPECT_EQ(v.FX1.TextMatrix(2, 7), "F-2");
  ASSERT_EQ(r->pedidas.size(), 3u);
  EXPECT_EQ(r->pedidas[0], (AccionMenu{"QuitarEmitida", {"F-3"}}));
  EXPECT_EQ(r->pedidas[2], (AccionMenu{"QuitarEmitida", {"F-5"}}));
  EXPECT_EQ(v.panel[0], "2 Documentos Pendientes de Enviar");
  // Un No no quita nada; otra tecla sólo cuenta.
  ui->EsperarCaja(ui::vbNo);
  v.FX1_KeyDown(kTeclaSupr);
  v.FX1_KeyDown('A');
  EXPECT_EQ(v.FX1.Rows(), 3);
  // Sin ninguna fila elegida (la cabecera no es una fila) no se pregunta ni se quita nada.
  v.FX1.Row = v.FX1.RowSel = 0;
  const size_t pedidas = r->pedidas.size();
  v.FX1_KeyDown(kTeclaSupr);
  EXPECT_EQ(v.FX1.Rows(), 3);
  EXPECT_EQ(r->pedidas.size(), pedidas);
  EXPECT_EQ(v.panel[0], "2 Documentos Pendientes de Enviar");
  // En una rejilla vacía, Supr y Sí vacían la colección entera.
  v.FX1.Rows(1);
  v.FX1.Row = v.FX1.RowSel = 0;
  ui->EsperarCaja(ui::vbYes);
  v.FX1_KeyDown(kTeclaSupr);
  EXPECT_EQ(v.FX1.Rows(), 1);
  EXPECT_EQ(r->pedidas.back(), (AccionMenu{"VaciarEmitidas", {}}));
  // Fuera de "Pendientes", Supr no hace nada.
  v.SeleccionarPestana(1);
  const std::string antes = v.panel[0];
  v.FX1_KeyDown(kTeclaSupr);
  EXPECT_EQ(v.panel[0], antes);
}

TEST_F(InteraccionRejilla, PunteroSobreRecibidasYDobleClicSoloEnIncorrectoYAceptados) {
  FrmSII& v = Pendientes(2);
  v.Libroregistro.Elegir(1);
  v.FX1.MouseRow = 1;
  v.FX1.MouseCol = 3;
  v.FX1_MouseMove();
  EXPECT_EQ(v.FX1.ToolTipText, "Nombre 1>> Nif: B00000001 Fecha Asiento: 01/01/26 Asiento: 10");
  v.FX1.ToolTipText = "sin tocar";
  v.FX1_MouseMove();  // misma celda: no se rehace
  EXPECT_EQ(v.FX1.ToolTipText, "sin tocar");
  v.FX1.MouseRow = 0;
  v.FX1_MouseMove();
  EXPECT_EQ(v.FX1.ToolTipText, "");
  // Rejilla de presentados (sin "Asiento"): el resumen no falla.
  v.Configura_Flex(false, true, true);
  v.FX1.Cols(20);
  v.FX1.MouseRow = 2;
  v.FX1_MouseMove();
  EXPECT_EQ(v.FX1.ToolTipText, "Nombre 2>> Nif: B00000002 Fecha Asiento: 02/01/26 Asiento: ");
  // Doble clic en "Pendientes": nada.
  v.FX1.MouseRow = v.FX1.Row = v.FX1.RowSel = 1;
  v.FX1_DblClick();
  EXPECT_EQ(v.FX1.CellBackColor(1, 2), 0u);
}

}  // namespace
}  // namespace prueba
