// Consultas de un registro: página del CSV (codificado), error de rechazo e histórico.
#include "views/ConsultasRegistro.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "VistasPrueba.h"
#include "submission/EstadoEnvio.h"

namespace {

// Adds nothing to the shared view fixture; each test writes status rows with Anadir, scripts the
// expected message boxes and their answers with ui->EsperarCaja, and then checks the pages
// recorded in ui->abiertos and the boxes in ui->cajas.
class ConsultasRegistroTest : public prueba::PruebaVistas {};

// Fixed page prefix that every expected address starts with; each test appends the escaped CSV to
// it.
const std::string kPagina =
    "https://www2.agenciatributaria.gob.es/L/inwinvoc/es.aeat.dit.adu.eeca.catalogo.VisualizaSc?COMPLETA=NO&ORIGEN=D&CSV=";

// DireccionCotejoCSV percent-escapes the CSV before appending it, for example "A B&C=D" becomes
// "A%20B%26C%3DD".
TEST_F(ConsultasRegistroTest, CodificacionDelCsvEnLaDireccion) {
  struct Caso {
    const char* csv;
    const char* codificado;
  } casos[] = {{"ABC123", "ABC123"}, {"A B&C=D", "A%20B%26C%3DD"}, {"x#y?z/", "x%23y%3Fz%2F"}, {"ñ", "%C3%B1"}, {"AB CD&1", "AB%20CD%261"}};
  for (const Caso& c : casos) EXPECT_EQ(vistas::DireccionCotejoCSV(c.csv), kPagina + c.codificado) << c.csv;
}

// ConsultarCSV opens one page for each CSV found under the ID, across books: "DOS" has a RECIBIDAS
// row and an EMITIDAS row, so it opens CSV2 and then CSV3.
TEST_F(ConsultasRegistroTest, CsvUnaPaginaPorCsvDistinto) {
  Anadir("UNO", "RECIBIDAS", "CORRECTO", "05", {{93, "CSV1"}});
  Anadir("DOS", "RECIBIDAS", "CORRECTO", "05", {{93, "CSV2"}});
  Anadir("DOS", "EMITIDAS", "CORRECTO", "05", {{93, "CSV3"}});
  Anadir("VACIO", "RECIBIDAS", "CORRECTO", "05");
  vistas::ConsultarCSV("UNO");
  vistas::ConsultarCSV("DOS");
  EXPECT_EQ(ui->abiertos, (std::vector<std::string>{kPagina + "CSV1", kPagina + "CSV2", kPagina + "CSV3"}));
  // A row that exists but has no value under 93 gives the "CSV not found" box and opens nothing.
  ui->EsperarCaja(ui::vbOK, "No ha sido posible encontrar el CSV asociado a este registro.");
  vistas::ConsultarCSV("VACIO");
  // An ID with no row at all gives a different box, asking the user to check that the record was
  // submitted; the page count stays at three.
  ui->EsperarCaja(ui::vbOK, "Por favor verifique que el registro está presentado en la hacienda.");
  vistas::ConsultarCSV("NINGUNO");
  EXPECT_EQ(ui->abiertos.size(), 3u);
}

// "Consultar CSV factura presentada" sin navegador: la caja da la dirección de la página.
TEST_F(ConsultasRegistroTest, CsvSinNavegadorDiceLaDireccion) {
  Anadir("UNO", "RECIBIDAS", "CORRECTO", "05", {{93, "CSV1"}});
  // Makes the opening report failure. The attempt is still recorded, and then a box shows the full
  // address so the user can open it by hand.
  ui->aperturaCorrecta = false;
  ui->EsperarCaja(ui::vbOK, kPagina + "CSV1");
  vistas::ConsultarCSV("UNO");
  EXPECT_EQ(ui->abiertos, std::vector<std::string>{kPagina + "CSV1"});
}

// E1 has an invoice number and an error text but no CSV, so only the OK box with both is shown. E2
// also has a CSV, so the user is then asked whether to open it.
TEST_F(ConsultasRegistroTest, ErrorConYSinCsv) {
  Anadir("E1", "RECIBIDAS", "INCORRECTO", "05", {{8, "F-1"}, {94, "1104 NIF no identificado"}});
  Anadir("E2", "RECIBIDAS", "ACEPTADOCONERRORES", "05", {{8, "F-2"}, {94, "2011 Fecha"}, {93, "CSV2"}});
  ui->EsperarCaja(ui::vbOK, "La Factura Nº: F-1 tiene como error:\r\n1104 NIF no identificado");
  vistas::ConsultarError("E1");
  // Answering No to the follow-up question leaves ui->abiertos empty.
  ui->EsperarCaja(ui::vbNo, "¿Desea Consultar el CSV de dicha factura?");
  vistas::ConsultarError("E2");
  EXPECT_TRUE(ui->abiertos.empty());
  // Answering Yes opens the page for E2's CSV.
  ui->EsperarCaja(ui::vbYes, "2011 Fecha");
  vistas::ConsultarError("E2");
  EXPECT_EQ(ui->abiertos, std::vector<std::string>{kPagina + "CSV2"});
  vistas::ConsultarError("NINGUNO");  // nada que decir
}

// ConsultarAnulacion finds the row by status, NIF, date and invoice number. When both 97 and 96
// are set, as in H1, the text under 97 is shown; H2 has neither, so the "no history" box appears.
TEST_F(ConsultasRegistroTest, HistoricoNotaPrimeroYFechaCorta) {
  Anadir("H1", "RECIBIDAS", "ANULADO", "05", {{1, "B1"}, {4, "05/03/2024"}, {8, "F-1"}, {97, "Anulada el 06/03"}, {96, "alta"}});
  Anadir("H2", "RECIBIDAS", "ANULADO", "05", {{1, "B2"}, {4, "05/03/2024"}, {8, "F-2"}});
  ui->EsperarCaja(ui::vbOK, "Anulada el 06/03");
  vistas::ConsultarAnulacion("ANULADO", "B1", "05/03/2024", "F-1");
  ui->EsperarCaja(ui::vbOK, "No se dispone de información histórica de esta factura");
  vistas::ConsultarAnulacion("ANULADO", "B2", "05/03/2024", "F-2");
  // The first argument is matched as a status, so an ID there finds nothing and shows no box; the
  // count of two confirms it.
  vistas::ConsultarAnulacion("H1", "B1", "05/03/2024", "F-1");  // un ID no es un estado: nada
  EXPECT_EQ(ui->cajas.size(), 2u);
}

// El histórico de una emitida acaba en el primer error: una sola caja; en desatendido, ninguna.
TEST_F(ConsultasRegistroTest, HistoricoDeEmitidaAcabaEnElPrimerError) {
  // For an issued row, the text under 96 is shown in a single box.
  Anadir("H1", "EMITIDAS", "CORRECTO", "05", {{96, "alta"}});
  ui->EsperarCaja(ui::vbOK, "alta");
  vistas::ConsultarAnulacionEmitida("H1");
  // Without the status table, the call stops at the first error and shows exactly one box.
  std::filesystem::remove(envio::RutaTablaEstado());
  ui->EsperarCaja(ui::vbOK, "No se encuentra la tabla de estados SII");
  vistas::ConsultarAnulacionEmitida("H1");
  EXPECT_EQ(ui->cajas.size(), 2u);
  // In automatic mode the same failure shows no box, so the count stays at two.
  ElPrograma().ModoAutomatico = true;
  vistas::ConsultarAnulacionEmitida("H1");
  EXPECT_EQ(ui->cajas.size(), 2u);
}

}  // namespace
