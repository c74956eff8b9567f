// Informe por NIF: sumas contra un cálculo aparte del mismo juego de registros, cuentas del libro,
// aceptadas con errores, totales a cero, y la hoja de cálculo leída otra vez celda a celda.
#include "views/InformeSII.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "VistasPrueba.h"
#include "support/Pdf.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "support/HojaXlsx.h"
#include "vb/Texto.h"

namespace {

using prueba::LeerXlsx;

// The report's invoice state is reset before and after each test, so one test's sums don't reach
// the next.
class InformeSIITest : public prueba::PruebaVistas {
protected:
  void SetUp() override {
    PruebaVistas::SetUp();
    vistas::ReiniciarFacturasInforme();
  }
  // One status row to store; the total is always derived as base + cuota.
  struct Registro {
    const char* nif;
    const char* nombre;
    const char* factura;
    const char* periodo;
    const char* estado;
    double base, cuota;
  };
  // Registros de estado del libro y, aparte, las sumas que el informe debe dar.
  void Registros(const std::vector<Registro>& rs, const std::string& libro = "EMITIDAS") {
    int i = 0;
    for (const Registro& r : rs) {
      Anadir("ID" + std::to_string(++i), libro, r.estado, r.periodo,
             {{1, r.nif}, {3, r.nombre}, {8, r.factura}, {5, vb::CStr(vb::Variant(r.base))},
              {6, vb::CStr(vb::Variant(r.cuota))}, {7, vb::CStr(vb::Variant(r.base + r.cuota))}});
    }
  }
  void TearDown() override {
    vistas::ReiniciarFacturasInforme();
    PruebaVistas::TearDown();
  }
};

// Only accepted rows count. "CORRECTO  " still counts after trimming, INCORRECTO never counts, and
// the RECIBIDAS row for Alfa is ignored because the report is for EMITIDAS.
TEST_F(InformeSIITest, SumasPorNifContraUnCalculoAparte) {
  const std::vector<Registro> rs = {
      {"B11111111", "Alfa SL", "2026/000123", "01", "CORRECTO", 100, 21},
      {"B11111111", "Alfa SL", "F-2", "12", "CORRECTO  ", 50.5, 10.61},  // estado con blancos: cuenta
      {"B22222222", "Beta SA", "F-3", "03", "ACEPTADOCONERRORES", 200, 42},
      {"B33333333", "Gamma", "F-4", "04", "CORRECTO", 300, 63},
      {"B33333333", "Gamma", "R-4", "04", "CORRECTO", -300, -63},  // total 0: sin línea, en el total sí
      {"B44444444", "Delta", "F-5", "05", "INCORRECTO", 999, 1},
      {"B55555555", "Eps", "F-6", "05", "CORRECTO", 70, 0},
  };
  Registros(rs);
  Anadir("OTRO", "RECIBIDAS", "CORRECTO", "05", {{1, "B11111111"}, {5, "1000"}, {7, "1000"}});
  ApunteLibro("X1", "R", "1", {{libroiva::kFacturaExtendida, "000123"}, {libroiva::kCliente, "43000001"}});
  ApunteLibro("X2", "R", "2", {{libroiva::kFacturaExtendida, "F-6"}, {libroiva::kSerie, "A"}, {libroiva::kCliente, "43000006"}});

  // With "1", ACEPTADOCONERRORES is left out: base = 100 + 50.5 + 300 - 300 + 70 = 220.5. With
  // "0", Beta's 200 is added too.
  for (const char* omitir : {"1", "0"}) {
    // Cálculo aparte: por NIF, lo aceptado (con errores sólo si no se omiten).
    std::map<std::string, double> totales;
    double base = 0;
    for (const Registro& r : rs) {
      const std::string e = vb::Trim(r.estado);
      if (e == "CORRECTO" || (e == "ACEPTADOCONERRORES" && std::string(omitir) != "1")) {
        totales[r.nif] += r.base + r.cuota;
        base += r.base;
      }
    }
    const vistas::ResultadoInforme inf = vistas::CalcularInforme("01", "12", omitir, "EMITIDAS");
    std::map<std::string, double> listados;
    for (const auto& l : inf.lineas) listados[l.nif] = l.total;
    // Gamma's 300 + 63 - 300 - 63 = 0, so it is dropped from the expected map just as the report
    // drops it, though its base still enters the sum.
    for (auto it = totales.begin(); it != totales.end();) it = it->second == 0 ? totales.erase(it) : std::next(it);
    EXPECT_EQ(listados, totales) << omitir;
    EXPECT_NEAR(inf.base, base, 1e-9);
  }
  // With errors omitted, the lines are Alfa (182.11) and Eps (70).
  const vistas::ResultadoInforme inf = vistas::CalcularInforme("01", "12", "1", "EMITIDAS");
  ASSERT_EQ(inf.lineas.size(), 2u);
  // "2026/000123" matches X1's extended invoice "000123" on its last six characters, so the
  // account comes from X1.
  EXPECT_EQ(inf.lineas[0].cuenta, "43000001");  // por los seis últimos caracteres
  EXPECT_EQ(inf.lineas[0].nombre, "Alfa SL");
  EXPECT_EQ(inf.lineas[1].cuenta, "");          // "A F-6" no es "F-6"
}

// The file is written to the data folder as today's date in ddmmyyyy form plus "Informe.xlsx".
// Totals check out as 1234.5 - 10 = 1224.5, 259.25 - 2.1 = 257.15 and 1493.75 - 12.1 = 1481.65.
TEST_F(InformeSIITest, HojaDeCalculoLeidaOtraVez) {
  Registros({{"B11111111", "Alfa SL", "F-1", "02", "CORRECTO", 1234.5, 259.25},
             {"B22222222", "Beta SA", "F-2", "03", "CORRECTO", -10, -2.1}});
  ui->EsperarFormulario([](ui::Formulario& f) {
    f.campos[3].valor = "0";  // Excel
    f.campos[4].valor = "1";
    return true;
  }, "Informe para la seguridad social");
  vistas::InformePeriodoSII("EMITIDAS");
  const std::string ruta = ElPrograma().CarpetaDatos + vb::Replace(vb::FormatoFecha(vb::Date(), "dd/mm/yyyy"), "/", "") + "Informe.xlsx";
  const auto c = LeerXlsx(ruta);
  const std::map<std::string, std::string> esperadas = {
      {"A1", "Informe periodo: 01-12"}, {"A2", "Cuenta"}, {"B2", "Nombre/Razón Social"}, {"C2", "N.I.F."},
      {"D2", "Acumulado Base"}, {"E2", "Acumulado Cuota"}, {"F2", "Acumulado Total"},
      {"A3", ""}, {"B3", "Alfa SL"}, {"C3", "B11111111"}, {"D3", "1234.5"}, {"E3", "259.25"}, {"F3", "1493.75"},
      {"B4", "Beta SA"}, {"C4", "B22222222"}, {"D4", "-10"}, {"E4", "-2.1"}, {"F4", "-12.1"},
      {"C5", "Total"}, {"D5", "1224.5"}, {"E5", "257.15"}, {"F5", "1481.65"},
  };
  for (const auto& [celda, valor] : esperadas) {
    const std::string leida = c.count(celda) ? c.at(celda) : std::string();  // una celda vacía no se escribe
    // Empty and non-numeric values are compared as text. Numeric ones are parsed and compared
    // within 1e-9, so number formatting in the sheet doesn't matter.
    if (valor.empty() || valor.find_first_not_of("-0123456789.") != std::string::npos) {
      EXPECT_EQ(leida, valor) << celda;
    } else {
      ASSERT_FALSE(leida.empty()) << celda;
      EXPECT_NEAR(std::stod(leida), std::stod(valor), 1e-9) << celda;
    }
  }
}

// With no rows, accepting the form unchanged still gives one list with the default period 01-12
// and a single total line with 0.
TEST_F(InformeSIITest, ListadoConLineaDeTotalAunqueNoHayaNada) {
  ui->EsperarFormulario([](ui::Formulario&) { return true; }, "Informe para la seguridad social");
  vistas::InformePeriodoSII("RECIBIDAS");
  ASSERT_EQ(ui->listados.size(), 1u);
  EXPECT_EQ(ui->listados[0].titulo, "Informe Periodo: 01-12");
  ASSERT_EQ(ui->listados[0].filas.size(), 1u);
  EXPECT_EQ(ui->listados[0].filas[0][2], "Total Periodo");
  EXPECT_EQ(ui->listados[0].filas[0][5], "0");
}

// InformePeriodoPDF returns the written path; the test checks title, name and total in the text
// extracted from it.
TEST_F(InformeSIITest, ListadoEnPdf) {
  Registros({{"B11111111", "Alfa SL", "F-1", "02", "CORRECTO", 1234.5, 259.25}});
  const std::string ruta = vistas::InformePeriodoPDF("01", "12", "1", "EMITIDAS", 99);
  ASSERT_FALSE(ruta.empty());
  const std::string texto = prueba::TextoDePdf(ruta);
  EXPECT_NE(texto.find("Informe Periodo: 01-12"), std::string::npos) << texto;
  EXPECT_NE(texto.find("Alfa SL"), std::string::npos);
  EXPECT_NE(texto.find("Total Periodo"), std::string::npos);
  // When VXSII_COPIA_PDF is set, the PDF is copied to that path, overwriting any file there, so it
  // can be looked at by hand.
  if (const char* copia = std::getenv("VXSII_COPIA_PDF")) std::filesystem::copy_file(ruta, copia, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
