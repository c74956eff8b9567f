// Vista de las facturas emitidas en la rejilla: celdas, colores por nivel, facturas ocultas y las
// columnas de desglose.
#include "views/RejillaEmitidas.h"

#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Programa.h"
#include "issued/RegistrosEmitidas.h"
#include "mainwindow/FrmSII.h"
#include "vb/Collection.h"
#include "views/BusquedaRejilla.h"

namespace {

// Fixture that builds issued invoices in the program's collection and shows them in its own
// window's grid.
class RejillaEmitidasTest : public prueba::PruebaConPrograma {
protected:
  // Every invoice gets the same counterpart NIF, so the tests that blank it can check the fallback
  // to the other ID.
  std::shared_ptr<COLEMITIDAS> Factura(const std::string& numero, int32_t nivel, double base = 100) {
    auto f = std::make_shared<COLEMITIDAS>();
    f->COLEM04NUMSERIEFACTURAEMISOR = numero;
    f->COLEM00ESTADOFACTURA = nivel;
    f->COLEM47BASETOTAL = base;
    f->COLEM42FACTURAEXPEDIDACONTRAPARTENIF = "B11111111";
    if (!ElPrograma().ColeccionEmitidas) ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
    ElPrograma().ColeccionEmitidas->Add(vb::Variant(f), numero);
    return f;
  }
  // Rejilla con la colección entera, como la dejan quienes llaman.
  void Mostrar() {
    v.anchoVentana = 10000;
    vistas::MostrarEmitidasEnRejilla(v);
    // One row per invoice plus the title row, sized before the rows are filled, as callers do.
    v.FX1.Rows(static_cast<int>(ElPrograma().ColeccionEmitidas->Count()) + 1);
    vistas::MostrarFilaEmitida(v);
  }
  ventana::FrmSII v;
};

// F4 has level 4 and does not get a row. The invoices after it move up one row and the last row
// stays blank. Levels 0 and 9 leave no colour, while 1, 2 and 3 map to warning, error and serious
// error. The colour covers every column from 0 to 11.
TEST_F(RejillaEmitidasTest, ColoresPorNivelYFacturaOcultaQueCedeSuFila) {
  Factura("F0", 0, 0);
  Factura("F1", 1, -1234.5);
  Factura("F4", 4);
  Factura("F2", 2);
  Factura("F3", 3);
  Factura("F9", 9);
  auto sinNif = Factura("FX", 0);
  // A blank NIF makes column 4 show the other ID, so the row of FX (row 6) shows "FR123".
  sinNif->COLEM42FACTURAEXPEDIDACONTRAPARTENIF = "  ";
  sinNif->COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID = "FR123";
  Mostrar();
  ASSERT_EQ(v.FX1.Cols(), 12);
  EXPECT_EQ(v.FX1.TextMatrix(0, 7), "Nº Factura");
  EXPECT_EQ(v.FX1.ColWidth(5), 1590);
  const std::vector<std::string> claves = {"F0", "F1", "F2", "F3", "F9", "FX", ""};  // una fila en blanco al final
  const std::vector<uint32_t> colores = {0, vistas::kColorAviso, vistas::kColorError, vistas::kColorErrorGrave, 0, 0, 0};
  for (int r = 1; r < v.FX1.Rows(); ++r) {
    EXPECT_EQ(v.FX1.TextMatrix(r, vistas::kColumnaClaveEmitida), claves[static_cast<size_t>(r - 1)]) << r;
    EXPECT_EQ(v.FX1.CellBackColor(r, 0), colores[static_cast<size_t>(r - 1)]) << r;
    EXPECT_EQ(v.FX1.CellBackColor(r, 11), colores[static_cast<size_t>(r - 1)]) << r;
  }
  // Amounts use a dot for thousands, a comma for decimals and two decimals, so -1234.5 becomes
  // "-1.234,50".
  EXPECT_EQ(v.FX1.TextMatrix(1, 9), "0,00");
  EXPECT_EQ(v.FX1.TextMatrix(2, 9), "-1.234,50");
  EXPECT_EQ(v.FX1.TextMatrix(6, 4), "FR123");
}

TEST_F(RejillaEmitidasTest, ColumnasDeDesgloseConLaMarcaDeVer) {
  // With this flag the grid goes from 12 to 18 columns.
  ElPrograma().VerColumnasExtraEmitidas = true;
  auto f = Factura("F1", 1);
  auto d = std::make_shared<DETEMITIDAS>();
  for (const char* causa : {"E1", "E2"}) {
    auto l = std::make_shared<DETEMSUJEX>();
    l->DETEMSUJEX01DETALLEXENTACAUSAEXENCION = causa;
    // Exemption causes from both breakdown lists are joined in order, giving "E1,E2,E5" in column
    // 17, which then takes the warning colour.
    d->DETEM02DESGLOSEFACTURASUJETAEXENTA->Add(vb::Variant(l));
  }
  auto servicios = std::make_shared<DETEMPSSUEX>();
  servicios->DETEMPSSUEX01DETALLEEXENTACAUSAEXENCION = "E5";
  d->DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA->Add(vb::Variant(servicios));
  auto noExenta = std::make_shared<DETEMENSUNOEX>();
  noExenta->DETEMENSUNOEX01TIPONOEXENTA = "S1";
  d->DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA->Add(vb::Variant(noExenta));
  // This flag alone puts "SI" in column 15. F2 has no details and leaves columns 15 to 17 empty.
  d->DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROSTiene = 1;
  f->COLEMITIDASDETALLES->Add(vb::Variant(d));
  Factura("F2", 0);
  Mostrar();
  ASSERT_EQ(v.FX1.Cols(), 18);
  EXPECT_EQ(v.FX1.TextMatrix(1, 15), "SI");
  EXPECT_EQ(v.FX1.TextMatrix(1, 16), "S1");
  EXPECT_EQ(v.FX1.TextMatrix(1, 17), "E1,E2,E5");
  EXPECT_EQ(v.FX1.CellBackColor(1, 17), vistas::kColorAviso);
  EXPECT_EQ(v.FX1.TextMatrix(2, 15), "");
  EXPECT_EQ(v.FX1.TextMatrix(2, 17), "");
}

TEST_F(RejillaEmitidasTest, BusquedaVaciaDevuelveTodasLasEmitidas) {
  Factura("F1", 0);
  Factura("F2", 0);
  Mostrar();
  // Book 0 and tab 0 ("Pendientes") make the search run on the issued collection.
  v.Libroregistro.indice = 0;
  v.pestana = 0;
  auto teclear = [&](const std::string& texto) {
    ui->EsperarFormulario([texto](ui::Formulario& f) {
      f.campos[0].valor = texto;
      return true;
    }, "Buscar");
    ui->EsperarCaja(ui::vbOK, "Búsqueda Finalizada");
    vistas::BuscarEnPendientes(v);
  };
  teclear("F2");
  ASSERT_EQ(v.FX1.Rows(), 2);
  // An empty search restores the full list, two rows plus the title row, and the panel counts
  // them.
  teclear("");
  ASSERT_EQ(v.FX1.Rows(), 3);
  EXPECT_EQ(v.FX1.TextMatrix(1, vistas::kColumnaClaveEmitida), "F1");
  EXPECT_EQ(v.panel[0], "2 Documentos Pendientes de Enviar");
}

}  // namespace
