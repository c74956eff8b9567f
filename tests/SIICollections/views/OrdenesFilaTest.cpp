// Órdenes sobre una fila: deducción posterior, fecha de operación de una emitida y descripción de
// los apuntes de su factura (no los de otras facturas del mismo asiento).
#include "views/OrdenesFila.h"

#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "issued/RegistrosEmitidas.h"
#include "mainwindow/FrmSII.h"
#include "vb/Collection.h"
#include "vb/Reloj.h"
#include "views/RejillaEmitidas.h"

namespace {

// Fixture that opens the company and sizes the grid to 38 columns and 6 rows, so the cells in
// columns 36 and 37 and the rows up to 5 used below exist.
class OrdenesFilaTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
    v.FX1.Cols(38);
    v.FX1.Rows(6);
  }
  // Adds an issued invoice to the program's collection under its key, creating the collection on
  // first use. It also writes the same key in the grid row, which lets an order on that row find
  // the invoice through the key column.
  std::shared_ptr<COLEMITIDAS> Emitida(int fila, const std::string& clave, const std::string& fecha) {
    auto f = std::make_shared<COLEMITIDAS>();
    f->COLEM04NUMSERIEFACTURAEMISOR = clave;
    f->COLEM16FACTURAEXPEDIDAFECHAOPERACION = fecha;
    if (!ElPrograma().ColeccionEmitidas) ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
    ElPrograma().ColeccionEmitidas->Add(vb::Variant(f), clave);
    v.FX1.TextMatrix(fila, vistas::kColumnaClaveEmitida, clave);
    return f;
  }
  ventana::FrmSII v;
};

TEST_F(OrdenesFilaTest, DeduccionEnPeriodoPosterior) {
  struct Caso {
    bool acepta;
    const char* deducir;
    std::string ejercicio, periodo;
  } casos[] = {{true, "S", "2027", "0A"}, {false, "S", "", ""}, {true, "N", "", ""}};
  const int anio = vb::Now().Anio();
  for (const Caso& c : casos) {
    v.FX1.Row = 2;
    // Both cells are reset on each pass so that one case's result cannot satisfy the next one's
    // check.
    v.FX1.TextMatrix(2, 36, "antes");
    v.FX1.TextMatrix(2, 37, "antes");
    ui->EsperarFormulario([&](ui::Formulario& f) {
      // The year list is the current year and the five after it, e.g. in 2025 it is
      // "2025,2026,2027,2028,2029,2030".
      EXPECT_EQ(f.campos[1].extra, std::to_string(anio) + "," + std::to_string(anio + 1) + "," + std::to_string(anio + 2) +
                                       "," + std::to_string(anio + 3) + "," + std::to_string(anio + 4) + "," +
                                       std::to_string(anio + 5));
      f.campos[0].valor = c.deducir;
      f.campos[1].valor = "2027";
      f.campos[2].valor = "0A";
      return c.acepta;
    });
    vistas::EditarDeduccionPosterior(v);
    EXPECT_EQ(v.FX1.TextMatrix(2, 36), c.acepta ? c.ejercicio : "antes");
    EXPECT_EQ(v.FX1.TextMatrix(2, 37), c.acepta ? c.periodo : "antes");
  }
}

TEST_F(OrdenesFilaTest, FechaDeOperacionDeLaFilaDondeAcabaLaSeleccion) {
  auto f3 = Emitida(3, "A 3", "01/01/2024");
  auto f5 = Emitida(5, "A 5", "02/02/2024");
  // The selection runs from row 3 to row 5. The form shows the date of row 5, where the selection
  // ends, with a two-digit year, and only that invoice changes.
  v.FX1.Row = 3;
  v.FX1.RowSel = 5;
  ui->EsperarFormulario([](ui::Formulario& f) {
    EXPECT_EQ(f.campos[0].valor, "02/02/24");
    f.campos[0].valor = "5/3/2024";
    return true;
  }, "Modificar fecha de operación");
  vistas::ModificarFechaOperacion(v);
  // The typed "5/3/2024" is stored padded as "05/03/2024".
  EXPECT_EQ(f5->COLEM16FACTURAEXPEDIDAFECHAOPERACION, "05/03/2024");
  EXPECT_EQ(f3->COLEM16FACTURAEXPEDIDAFECHAOPERACION, "01/01/2024");

  // With a key that is not in the collection, the order only shows the message box and changes
  // nothing.
  v.FX1.TextMatrix(5, vistas::kColumnaClaveEmitida, "NO ESTA");
  ui->EsperarCaja(ui::vbOK, "No se ha podido localizar la factura a recitifcar periodo");
  vistas::ModificarFechaOperacion(v);
}

TEST_F(OrdenesFilaTest, DescripcionSoloEnLosApuntesDeSuFactura) {
  const std::string ruta = libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa);
  hosttable::HostTable::Crear(ruta, hosttable::TipoTabla::Iva01);
  hosttable::HostTable l;
  ASSERT_TRUE(l.Open(ruta));
  struct Apunte {
    const char *asiento, *serie, *numero;
  } apuntes[] = {{"500", "A", "15"}, {"500", "A", "15"}, {"500", "A", "16"}, {"501", "A", "15"}};
  for (const Apunte& a : apuntes) {
    l.AddNew();
    l.SetField(libroiva::kAsiento, 0, std::string(a.asiento));
    l.SetField(libroiva::kSerie, 0, std::string(a.serie));
    l.SetField(libroiva::kFacturaExtendida, 0, std::string(a.numero));
    l.Update();
  }
  v.FX1.TextMatrix(2, vistas::kColumnaAsientoEmitida, "500");
  v.FX1.TextMatrix(2, vistas::kColumnaClaveEmitida, "A 15");
  vistas::BuscarAsientoPorDocumento(v, 2, "Nueva descripción");
  std::vector<std::string> descripciones;
  // An empty filter reads every entry back in insertion order, which matches the order of the
  // expected vector.
  for (l.SetFilter(hosttable::Filtro()), l.MoveFirst(); !l.Eof(); l.MoveNext())
    descripciones.push_back(vb::CStr(l.Field(libroiva::kDescripcionDocumento)));
  l.Close();
  EXPECT_EQ(descripciones, (std::vector<std::string>{"Nueva descripción", "Nueva descripción", "", ""}));
}

}  // namespace
