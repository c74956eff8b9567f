// Detalles de una emitida: líneas del diálogo con la descripción por posición, descripción
// cambiada sólo si cambia de verdad, y ejercicio y periodo de varias facturas.
#include "views/DetalleEmitida.h"

#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Programa.h"
#include "issued/RegistrosEmitidas.h"
#include "mainwindow/FrmSII.h"
#include "vb/Collection.h"
#include "views/RejillaEmitidas.h"

namespace {

// Builds three issued invoices, "A 1" to "A 3", all for 2026 period 01, keyed in the program's
// issued collection by series number. It shows them in the grid and fills the detail row. The
// shared pointers are kept so tests can check edits that are made through the collection.
class DetalleEmitidaTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
    ElPrograma().EjercicioEmpresa = "2026";
    ElPrograma().EsEmpresaIVA = true;
    for (int i = 1; i <= 3; ++i) {
      auto f = std::make_shared<COLEMITIDAS>();
      f->COLEM04NUMSERIEFACTURAEMISOR = "A " + std::to_string(i);
      f->COLEM01PERIODOLIQUIDACIONEJERCICIO = "2026";
      f->COLEM02PERIODOLIQUIDACIONPERIODO = "01";
      f->COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION = "Venta";
      f->COLEM21FACTURAEXPEDIDAIMPORTETOTAL = 121.5;
      // The collection is created only on the first pass, so all three invoices go into the same
      // one.
      if (!ElPrograma().ColeccionEmitidas) ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
      ElPrograma().ColeccionEmitidas->Add(vb::Variant(f), f->COLEM04NUMSERIEFACTURAEMISOR);
      facturas.push_back(f);
    }
    vistas::MostrarEmitidasEnRejilla(v);
    // One header row plus three data rows; grid row r holds facturas[r-1], so row 2 is "A 2".
    v.FX1.Rows(4);
    vistas::MostrarFilaEmitida(v);
  }
  std::vector<std::shared_ptr<COLEMITIDAS>> facturas;
  ventana::FrmSII v;
};

// LineasDetalleFacturaEmitida fills the form and returns the 1-based position of the description
// line, so c[pos-1] is "DESCRIPCION OPERACION ". The form opens with year, period and validation
// text and ends at "CUOTA DEDUCIBLE ".
TEST_F(DetalleEmitidaTest, LineasDelDialogoYDescripcionPorPosicion) {
  ui::FormularioEdicion f;
  const int pos = vistas::LineasDetalleFacturaEmitida(f, *facturas[0]);
  const auto& c = f.Modelo().campos;
  ASSERT_GE(c.size(), 10u);
  EXPECT_EQ(c[0].etiqueta, "LIQUIDACION EJERCICIO ");
  EXPECT_EQ(c[1].etiqueta, "LIQUIDACION PERIODO ");
  EXPECT_EQ(c[2].valor, "SIN ERROR DE VALIDACIÓN");
  ASSERT_GT(pos, 0);
  EXPECT_EQ(c[static_cast<size_t>(pos - 1)].etiqueta, "DESCRIPCION OPERACION ");
  EXPECT_EQ(c[static_cast<size_t>(pos - 1)].valor, "Venta");
  EXPECT_EQ(c.back().etiqueta, "CUOTA DEDUCIBLE ");
  for (const auto& campo : c) {
    if (campo.etiqueta == "FECHA OPERACION ") {
      EXPECT_EQ(campo.opcion, 6);  // sin líneas opcionales antes
    }
    if (campo.etiqueta == "IMPORTE TOTAL ") {
      // The 121.5 total is written with a comma as decimal separator, "121,5".
      EXPECT_EQ(campo.valor, "121,5");
    }
    EXPECT_NE(campo.etiqueta, "TIPO RECTIVICATIVA ");  // sin rectificación no hay bloque
  }
}

// The detail has two exempt lines, one S2 service line and both not-subject flags set. The return
// value of 11 shows the description position is unaffected by the breakdown appended after "CUOTA
// DEDUCIBLE ".
TEST_F(DetalleEmitidaTest, DesgloseConDetallesYSinCabeceraDeDetalleParaUnaLinea) {
  auto d = std::make_shared<DETEMITIDAS>();
  for (const char* causa : {"E1", "E2"}) {
    auto l = std::make_shared<DETEMSUJEX>();
    l->DETEMSUJEX01DETALLEXENTACAUSAEXENCION = causa;
    d->DETEM02DESGLOSEFACTURASUJETAEXENTA->Add(vb::Variant(l));
  }
  auto s2 = std::make_shared<DETEMPSSUJNOEX>();
  s2->DETEMPSSUJNOEX01TIPONOEXENTA = "S2";
  d->DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA->Add(vb::Variant(s2));
  d->DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene = 1;
  d->DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROSTiene = 1;
  facturas[0]->COLEMITIDASDETALLES->Add(vb::Variant(d));
  ui::FormularioEdicion f;
  EXPECT_EQ(vistas::LineasDetalleFacturaEmitida(f, *facturas[0]), 11);  // sin datos opcionales
  std::vector<std::string> rotulos;
  bool tras = false;
  for (const auto& c : f.Modelo().campos) {
    // Only fields of type 10 get "=value" appended, so group headings and "Detalle n" headings
    // appear bare in the expected list.
    if (tras) rotulos.push_back(c.etiqueta + (c.tipo == 10 ? "=" + c.valor : ""));
    if (c.etiqueta == "CUOTA DEDUCIBLE ") tras = true;
  }
  // Each exempt line gets its own "Detalle n" heading, but the single service line gets none. S2
  // is shown by its text, "Con Inversión del Sujeto Pasivo".
  const std::vector<std::string> esperados = {
      "Sujeta Exenta", "Detalle 1", "     CAUSA EXENCION=E1", "BASE IMPONIBLE =0", "Detalle 2", "     CAUSA EXENCION=E2",
      "BASE IMPONIBLE =0", "No Sujeta", "Artículos 7.14 Otros =0", "Prestación Servicios Sujeta No Exenta",
      "     TIPO FACTURA =Con Inversión del Sujeto Pasivo", "TIPO IMPOSITIVO =0", "BASE IMPONIBLE =0", "CUOTA REPERCUTIDA =0"};
  EXPECT_EQ(rotulos, esperados);
}

// Un registro con un campo que no se puede leer: la lectura de ese campo falla; las demás van al
// registro de dentro.
struct Roto : vb::Dispatch {
  std::shared_ptr<vb::Dispatch> dentro;
  std::string campo;
  Roto(std::shared_ptr<vb::Dispatch> d, std::string c) : dentro(std::move(d)), campo(std::move(c)) {}
  const vb::ClaseInfo& Clase() const override { return dentro->Clase(); }
  vb::Variant Leer(std::string_view nombre) override {
    if (nombre == campo) vb::Raise(5, "campo roto " + campo);
    return dentro->Leer(nombre);
  }
};

// El contador sube tras "CUOTA DEDUCIBLE " y tras cada línea que falla; una línea de valor que
// falla no se lleva el resto de su detalle, y un grupo del desglose que no se puede leer da la
// caja y se sigue con el siguiente.
TEST_F(DetalleEmitidaTest, ContadorYFallosDeLineaEnElDesglose) {
  // S1 fails on its tax rate, and the outer wrapper makes the whole exempt group of the breakdown
  // fail. The not-exempt group must still be listed, with both lines.
  auto desglose = std::make_shared<DETEMITIDAS>();
  for (const char* tipo : {"S1", "S2"}) {
    auto l = std::make_shared<DETEMSUJNOEX>();
    l->DETEMSUJNOEX01TIPONOEXENTA = tipo;
    l->DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = 100;
    const char* roto = std::string(tipo) == "S1" ? "DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO" : "";
    desglose->DETEM03DESGLOSEFACTURASUJETANOEXENTA->Add(vb::Variant(std::make_shared<Roto>(l, roto)));
  }
  facturas[0]->COLEMITIDASDETALLES->Add(
      vb::Variant(std::make_shared<Roto>(desglose, "DETEM02DESGLOSEFACTURASUJETAEXENTA")));
  // Boxes are expected in this order: the failed exempt group first, then the failed S1 rate.
  ui->EsperarCaja(ui::vbOK, "campo roto DETEM02DESGLOSEFACTURASUJETAEXENTA");
  ui->EsperarCaja(ui::vbOK, "campo roto DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO");
  ui::FormularioEdicion f;
  vistas::LineasDetalleFacturaEmitida(f, *facturas[0]);
  std::vector<std::string> lineas;
  bool tras = false;
  for (const auto& c : f.Modelo().campos) {
    if (c.etiqueta == "CUOTA DEDUCIBLE ") tras = true;
    // Headings carry opcion -1; value lines carry consecutive numbers, and a line that fails still
    // uses up its number.
    if (tras) lineas.push_back(c.etiqueta + "|" + std::to_string(c.opcion));
  }
  // Sin datos opcionales, "CUOTA DEDUCIBLE " se añade con el contador en 12.
  const std::vector<std::string> esperadas = {
      "CUOTA DEDUCIBLE |-1",           "Sujeta No Exenta |-1",       "Detalle 1|-1",
      "     TIPO NO EXENTA |15",                                       // "% IMPOSITIVO " falla (16)
      "BASE IMPONIBLE |17",            "CUOTA REPERCUTIDA |18",      "% RECARGO EQUIVALENCIA |19",
      "CUOTA RECARGO EQUIVALENCIA |20", "Detalle 2|-1",              "     TIPO NO EXENTA |22",
      "% IMPOSITIVO |23",              "BASE IMPONIBLE |24",         "CUOTA REPERCUTIDA |25",
      "% RECARGO EQUIVALENCIA |26",    "CUOTA RECARGO EQUIVALENCIA |27"};
  EXPECT_EQ(lineas, esperadas);
  // Exactly two boxes, one for each failure, so a failed value line does not add a box for the
  // rest of its detail.
  EXPECT_EQ(ui->cajas.size(), 2u);
}

// Row and RowSel both 2 select only facturas[1], so the single-invoice form opens and the other
// invoices keep period 01.
TEST_F(DetalleEmitidaTest, UnaFacturaSoloCambiaLoQueCambia) {
  v.FX1.Row = v.FX1.RowSel = 2;
  ui->EsperarFormulario([](ui::Formulario& f) {
    // campos[1] is the period field, as the second label, "LIQUIDACION PERIODO ", shows.
    f.campos[1].valor = "05";
    for (auto& c : f.campos)
      if (c.etiqueta == "DESCRIPCION OPERACION ") c.valor = "  VENTA ";  // sólo mayúsculas y blancos
    return true;
  }, "Detalles de la Factura Emitida");
  vistas::DetalleFacturaEmitida(v);
  EXPECT_EQ(facturas[1]->COLEM02PERIODOLIQUIDACIONPERIODO, "05");
  EXPECT_EQ(facturas[1]->COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION, "Venta");
  EXPECT_EQ(facturas[0]->COLEM02PERIODOLIQUIDACIONPERIODO, "01");
  // The grid is rebuilt after the edit, so row 2 column 1 shows the new period.
  EXPECT_EQ(v.FX1.TextMatrix(2, 1), "05");  // la rejilla se rehace
}

// Row 3 with RowSel 1 is a selection made upward, yet all three invoices are covered and the batch
// form opens. Its first field lists the company year and the three before it,
// "2026,2025,2024,2023".
TEST_F(DetalleEmitidaTest, VariasFacturasConCodigo2) {
  v.FX1.Row = 3;
  v.FX1.RowSel = 1;  // hacia arriba
  ui->EsperarFormulario([](ui::Formulario& f) {
    EXPECT_EQ(f.campos[0].valor, "2026,2025,2024,2023");
    f.campos[0].valor = "2025";
    f.campos[1].valor = "A0";
    // With result code 2, the chosen year and period are written to each selected invoice.
    f.codigoResultado = 2;
    return true;
  }, "Cambiar el Ejercicio y/o Período a los registros seleccionados");
  vistas::DetalleFacturaEmitida(v);
  for (const auto& f : facturas) {
    EXPECT_EQ(f->COLEM01PERIODOLIQUIDACIONEJERCICIO, "2025");
    EXPECT_EQ(f->COLEM02PERIODOLIQUIDACIONPERIODO, "A0");
  }
  // With only the header row left and RowSel 0, there is nothing to show, and a single box says
  // so.
  v.FX1.Rows(1);
  v.FX1.RowSel = 0;
  ui->EsperarCaja(ui::vbOK, "No hay registros de los que ver detalles");
  vistas::DetalleFacturaEmitida(v);
}

}  // namespace
