// Informe de comprobaciones del libro: cada falta con su texto y en su orden, la identificación
// contra el país, las cuentas de contado, el tipo y la referencia de las claves S1-S9; el listado
// en pantalla y en PDF.
#include <gtest/gtest.h>

#include "SIICollections/config/PruebaConfig.h"
#include "SIICollections/host/LibroIvaPrueba.h"
#include "hostreports/HostReports.h"
#include "support/Pdf.h"
#include "vb/Texto.h"

#include <filesystem>

namespace {

using namespace libroiva;

class ComprobacionesLibroTest : public prueba::PruebaConfig {
protected:
  // Tax type 3 gets key S1 and class "s2" (reported uppercase as S2), and type 1 gets mark I; the
  // cash account list is set after Form_Load so loading does not replace it.
  void SetUp() override {
    PruebaConfig::SetUp();
    Programa& p = ElPrograma();
    p.TablaMarcasTipo(3) = "S1";
    p.TablaClasesTipo(3) = "s2";
    p.TablaMarcasTipo(1) = "I";
    f = std::make_unique<config::FrmConfig>(tipos);
    f->Form_Load();
    p.ListaCuentasContado = "(57000001)";
  }
  // Línea correcta salvo lo que cambie cada caso.
  static prueba::LineaIva Buena() {
    prueba::LineaIva l;
    l.Con(kFactura, "A1").Con(kFacturaExtendida, "A1").Con(kCliente, "43000001").Con(kNif, "A28015865")
        .Con(kGrupo, kPais, "ES").Con(kDescripcionDocumento, "Venta").Con(kBase, "100").Con(kPorcentaje, "21")
        .Con(kCuota, "21").Con(kTotal, "121").Con(kTipoImpuesto, "01");
    return l;
  }
  // Expects exactly one listing and returns its rows, or none if there is no listing.
  std::vector<std::vector<std::string>> Filas() {
    EXPECT_EQ(ui->listados.size(), 1u);
    return ui->listados.empty() ? std::vector<std::vector<std::string>>{} : ui->listados[0].filas;
  }
  std::unique_ptr<config::FrmConfig> f;
};

TEST_F(ComprobacionesLibroTest, CadaFaltaConSuTexto) {
  struct Caso {
    std::function<void(prueba::LineaIva&)> cambiar;
    std::string incidencias;  // "" = la línea no sale
  } casos[] = {
      {[](auto&) {}, ""},
      {[](auto& l) { l.Con(kFacturaExtendida, "").Con(kNif, "").Con(kGrupo, kPais, ""); },
       "Nº Factura Extendida vacio, Nº Factura distinto a Nº Factura Extendida, ID extranjera con país vacío, "},
      {[](auto& l) { l.Con(kFacturaExtendida, "SERI" + std::string(14, ' ') + "A1"); }, ""},  // 16 últimos: "A1"
      {[](auto& l) { l.Con(kFacturaExtendida, "A2"); }, "Nº Factura distinto a Nº Factura Extendida, "},
      {[](auto& l) { l.Con(kGrupo, kPais, "FR"); }, "NIF español con el país FR, "},
      {[](auto& l) { l.Con(kGrupo, kPais, "es"); }, ""},
      {[](auto& l) { l.Con(kNif, "X1234567L").Con(kGrupo, kPais, "FR"); }, ""},  // NIE: no es de entidad
      {[](auto& l) { l.Con(kCliente, "57000001").Con(kNif, "").Con(kGrupo, kPais, ""); }, ""},  // contado
      {[](auto& l) { l.Con(kDescripcionDocumento, ""); }, "Descripción SII vacía, "},
      {[](auto& l) { l.Con(kCuota, "21,01").Con(kTotal, "121,01"); },
       "Cuota de iva/Igic no corresponde. Cuota actual: 21,01 Cuota correcta al 21: 21 , "},
      {[](auto& l) { l.Con(kTotal, "120"); }, "Total de factura no corresponde: Total actual: 120 Total correcto: 121 , "},
      // 2.893,72 + 607,68 no da el double de 3.501,40: el total es correcto.
      {[](auto& l) { l.Con(kBase, "2893,72").Con(kCuota, "607,68").Con(kTotal, "3501,40"); }, ""},
      {[](auto& l) { l.Con(kBase, "2893,72").Con(kCuota, "607,68").Con(kTotal, "3501,41"); },
       "Total de factura no corresponde: Total actual: 3501,41 Total correcto: 3501,4 , "},
      {[](auto& l) { l.Con(kTipoImpuesto, ""); }, "Tipo de Iva incorrecto. Tiene el tipo de iva vacío, "},
      {[](auto& l) { l.Con(kTipoImpuesto, "S1"); }, "Tipo de Iva incorrecto. Tiene el tipo S1 , "},
      {[](auto& l) { l.Con(kTipoImpuesto, "03"); },
       "Con la clave de Operación S1 debe rellenarse el campo FACTURA RECTIFICADA/DUA , Con la clave de Operación S2 "
       "debe rellenarse el campo FACTURA RECTIFICADA/DUA , "},
      {[](auto& l) { l.Con(kTipoImpuesto, "03").Con(kRectificadaDua, "F-1"); }, ""},
  };
  // Each case starts from the good line, applies its change and checks either no report or the
  // single row's incidence text.
  for (size_t i = 0; i < std::size(casos); ++i) {
    prueba::LineaIva l = Buena();
    casos[i].cambiar(l);
    // The book file is removed first so each check reads only this case's line.
    std::filesystem::remove(Ruta(ElPrograma().CarpetaDatos, "01"));
    prueba::EscribirLibroIva(Ruta(ElPrograma().CarpetaDatos, "01"), {l});
    ui->listados.clear();
    // An empty report means no line had faults, and then no listing is shown.
    const std::string informe = f->ComprobacionesVariasSII();
    if (casos[i].incidencias.empty()) {
      EXPECT_EQ(informe, "") << "caso " << i;
      EXPECT_TRUE(ui->listados.empty()) << "caso " << i;
      continue;
    }
    const auto filas = Filas();
    ASSERT_EQ(filas.size(), 1u) << "caso " << i;
    // La columna lleva los 50 primeros caracteres de los textos de la línea.
    EXPECT_EQ(filas[0][9], vb::Left(casos[i].incidencias, 50)) << "caso " << i;
  }
  // After the checks the form must still be enabled.
  EXPECT_TRUE(f->Habilitada);
}

// The first line has a wrong total and the second is good, so only the first is listed.
TEST_F(ComprobacionesLibroTest, ListadoEnPdf) {
  prueba::LineaIva l = Buena();
  l.Con(kTotal, "999");
  prueba::EscribirLibroIva(Ruta(ElPrograma().CarpetaDatos, "01"), {l, Buena()});
  f->ComprobacionesVariasSII();
  const auto filas = Filas();
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0][0], "A1");
  EXPECT_EQ(filas[0][7], "999,00") << "el visor da formato de importe a la columna";
  EXPECT_EQ(ui->listados[0].titulo, "Informe SII");
  // El mismo informe en PDF, para mirarlo.
  const std::string pdf = HostReports().PrintListing(5, "Informe SII", "A1\tA1\tES\t100\t01\t21\t21\t999\tVenta\t" +
                                                          filas[0][9] + "\r\n",
                                                      "15/03/2026", "Factura,Factura Ext.,Pais,Base,TipoIva,%,Cuota,Total,"
                                                                    "Descripcion SII,Incidencia",
                                                      "0,0,0,3,8,3,3,3,0,0", "", "", 99, "");
  EXPECT_FALSE(pdf.empty());
  // The PDF is kept only when VXSII_CAPTURAS names a folder, overwriting any earlier copy.
  if (const char* carpeta = std::getenv("VXSII_CAPTURAS")) std::filesystem::copy_file(pdf, std::string(carpeta) + "/informe-sii.pdf", std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
