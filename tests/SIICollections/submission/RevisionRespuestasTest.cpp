// Revisión contra la exportación CSV de la agencia, revisión de los rechazados con el ejercicio
// anterior y almacén reducido de una respuesta de recibidas.
#include <gtest/gtest.h>

#include <filesystem>

#include "FacturaPrueba.h"
#include "PruebaEnvio.h"
#include "RespuestasPrueba.h"
#include "submission/RespuestaReducida.h"
#include "submission/RevisionRespuestas.h"

namespace {

using envio::ElEstadoEnvio;

// Fixture on PruebaEnvio with helpers to register emitted invoices and build export lines.
class RevisionRespuestas : public prueba::PruebaEnvio {
protected:
  // Registers the invoice twice: in the program's emitted collection keyed by its number, and as a
  // book line carrying the ID SII and the number in field 5.
  void Factura(const std::string& numero, const std::string& id) {
    auto f = prueba::FacturaEmitida(numero, id);
    // The collection is created on first use, so repeated calls add to the same one.
    if (!ElPrograma().ColeccionEmitidas) ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
    ElPrograma().ColeccionEmitidas->Add(vb::Variant(std::static_pointer_cast<vb::Dispatch>(f)), numero);
    Anadir(envio::RutaLibro(), {{envio::kLibroIdSii, id}, {5, numero}});
  }
  // Línea de la exportación: 115 campos con número, periodo y estado en su sitio.
  static std::string LineaCsv(const std::string& numero, const std::string& periodo, const std::string& estado,
                              const std::string& importe = "100") {
    // 115 empty fields joined by ";" give 114 separators. For example, LineaCsv("12", "04",
    // "Incorrecto") yields "\"12\";100;04;" followed by empty fields and ending in "Incorrecto" as
    // field 114.
    std::vector<std::string> c(115, "");
    c[0] = "\"" + numero + "\"";
    c[1] = importe;
    c[2] = periodo;
    c[114] = estado;
    return vb::Join(c, ";");
  }
};

TEST_F(RevisionRespuestas, LaExportacionAceptaLaFacturaDeSuLineaPorElNumeroEntero) {
  Factura("12", "ID-12");
  Factura("112", "ID-112");
  auto& v = ventana;
  // Row 0 stays empty; rows 1 to 3 carry an invoice number in column 7.
  v.rejilla = {std::vector<std::string>(10), std::vector<std::string>(10), std::vector<std::string>(10),
               std::vector<std::string>(10)};
  v.rejilla[1][7] = "12";
  v.rejilla[2][7] = "";    // celda vacía: no casa con nada
  v.rejilla[3][7] = "99";  // no está en la exportación
  const std::string ruta = ElPrograma().CarpetaSII + "export.csv";
  // La línea de "112" (que contiene "12") y un importe 12 van antes que la de la factura 12.
  prueba::EscribirFichero(ruta, "cabecera\r\n" + LineaCsv("112", "05", "Incorrecto", "12") + "\r\n\r\n" +
                                    LineaCsv("12", "04", "Incorrecto") + "\r\nfinal sin salto");
  // Only row 1 is counted: its "12" must match the whole quoted number, so the earlier "112" line
  // and its amount of 12 are passed over.
  EXPECT_EQ(envio::ComprobaciondesdeCSV(ruta), 1);
  EXPECT_EQ(Uno(envio::RutaTablaEstado(), "ID-12", envio::kEstado), "CORRECTO");
  // The book takes the period from field 2 of the matching line, "04".
  EXPECT_EQ(Leer(envio::RutaLibro(), "ID SII", "ID-12", envio::kLibroPresentacion), (std::vector<std::string>{"04"}));
  // Invoice 112 is not in the grid, so its state is not written.
  EXPECT_EQ(Uno(envio::RutaTablaEstado(), "ID-112", envio::kEstado), "<ninguno>");
}

TEST_F(RevisionRespuestas, ElBotonEligePorLaExtension) {
  // A blank answer is taken as no choice; no box is expected.
  ui->EsperarValor("  ");
  envio::ImageComp_Click();  // nada
  ui->EsperarValor(ElPrograma().CarpetaSII + "a.txt").EsperarCaja(ui::vbOK, "Extensión de fichero no contemplado");
  envio::ImageComp_Click();
  // The mixed-case ".Csv" extension is accepted, and a file with only a header still ends with the
  // closing message.
  const std::string ruta = ElPrograma().CarpetaSII + "vacia.Csv";
  prueba::EscribirFichero(ruta, "cabecera\r\n");
  ui->EsperarValor(ruta).EsperarCaja(ui::vbOK, "Finalizada la revision de facturas");
  envio::ImageComp_Click();
}

TEST_F(RevisionRespuestas, LosRechazadosTomanElResultadoDelEjercicioAnterior) {
  ui->EsperarCaja(ui::vbOK, "Proceso Finalizado");
  // Run before ConAnterior with no previous-year table: only the closing box is expected.
  envio::Revisarfacturasdesteañoconelanterior();  // sin ejercicio anterior: nada
  ConAnterior();
  const std::string t = envio::RutaTablaEstado(), a = envio::RutaTablaEstadoAnterior();
  Anadir(t, {{envio::kId, "ID-1"}, {envio::kEstado, "INCORRECTO"}, {envio::kCausaEstado, "1117 X"}});
  Anadir(t, {{envio::kId, "ID-2"}, {envio::kEstado, "INCORRECTO"}});
  // Rows without an ID, here and in the previous-year table, must not be matched to anything.
  Anadir(t, {{envio::kEstado, "INCORRECTO"}});  // sin id
  Anadir(a, {{envio::kId, "ID-1"}, {envio::kEstado, "CORRECTO"}, {envio::kCsv, "CSV-ANT"}});
  Anadir(a, {{envio::kEstado, "CORRECTO"}, {envio::kCsv, "SIN-ID"}});
  ui->EsperarCaja(ui::vbOK, "Proceso Finalizado");
  envio::Revisarfacturasdesteañoconelanterior();
  EXPECT_EQ(Uno(t, "ID-1", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Uno(t, "ID-1", envio::kCsv), "CSV-ANT");
  // The state and CSV come from the previous year, while the cause text already stored is kept.
  EXPECT_EQ(Uno(t, "ID-1", envio::kCausaEstado), "1117 X");
  // ID-2 has no previous-year row, so it stays rejected.
  EXPECT_EQ(Uno(t, "ID-2", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Leer(t, "CSV", "SIN-ID", envio::kEstado).size(), 0u);
}

// Un fallo de una de las dos tablas (la del ejercicio anterior falta; la de este ejercicio la tiene
// otro proceso) se dice en la caja de error y la revisión acaba sin salir del programa; cerradas
// las dos, la siguiente revisión va bien.
TEST_F(RevisionRespuestas, UnFalloDeUnaTablaSeDiceYCierraLasDos) {
  ConAnterior();
  const std::string t = envio::RutaTablaEstado(), a = envio::RutaTablaEstadoAnterior();
  Anadir(t, {{envio::kId, "ID-1"}, {envio::kEstado, "INCORRECTO"}});
  std::filesystem::remove(a);
  // Removing the previous-year table must give an error box and no exception.
  ui->EsperarCaja(ui::vbOK, "53");
  EXPECT_NO_THROW(envio::Revisarfacturasdesteañoconelanterior());
  hosttable::HostTable::Crear(a, hosttable::TipoTabla::Vxsii);
  Anadir(a, {{envio::kId, "ID-1"}, {envio::kEstado, "CORRECTO"}, {envio::kCsv, "CSV-ANT"}});
  {
    // The state table is held by another process for this block; an error box is expected and
    // nothing is written.
    prueba::TablaCogida cogida(t);
    ui->EsperarCaja(ui::vbOK, "");
    EXPECT_NO_THROW(envio::Revisarfacturasdesteañoconelanterior());
  }
  EXPECT_EQ(Uno(t, "ID-1", envio::kEstado), "INCORRECTO");
  ui->EsperarCaja(ui::vbOK, "Proceso Finalizado");
  // Once both tables are free, the same revision completes and copies the state.
  envio::Revisarfacturasdesteañoconelanterior();
  EXPECT_EQ(Uno(t, "ID-1", envio::kEstado), "CORRECTO");
}

TEST_F(RevisionRespuestas, ElAlmacenReducidoActualizaOCreaElRegistroYPoneElPeriodoDado) {
  const std::string t = envio::RutaTablaEstado(), l = envio::RutaLibro();
  Anadir(t, {{envio::kId, "ID-R1"}, {envio::kNumeroFactura, "R1"}, {envio::kLibroRegistro, "RECIBIDAS"},
             {envio::kEstado, "CORRECTO"}, {envio::kCausaEstado, "viejo"}});
  // Two book lines for R1: only the first is expected to get the period; the second stays empty.
  Anadir(l, {{envio::kLibroIdSii, "ID-R1"}, {5, "R1"}});
  Anadir(l, {{envio::kLibroIdSii, "ID-R1"}, {5, "R1"}});
  // Three identical R2 lines: field 6 is summed into the base (3 × 100 = 300) and field 2 gives
  // the name.
  for (int i = 0; i < 3; ++i)
    Anadir(l, {{envio::kLibroIdSii, "ID-R2"}, {5, "R2"}, {2, "PROVEEDOR"}, {6, "100"}, {17, "21"}, {15, "121"}});
  auto& v = ventana;
  v.rejilla = {std::vector<std::string>(33), std::vector<std::string>(33)};
  // Grid row 1 matches R2 despite the lower-case "r2", and column 10 gives the communication type.
  v.rejilla[1][8] = "r2";
  v.rejilla[1][10] = "A0";
  v.rejilla[1][4] = "10/03/2024";
  const std::string ruta = ElPrograma().CarpetaSII + "Respuesta_SII_Recibidas_m.xml";
  // R1 is rejected with code 1117 and text "NIF", stored as the cause "1117 NIF"; R2 has no record
  // yet, so one is created.
  prueba::EscribirFichero(ruta, prueba::RespuestaAeat("CSV-M", {{"R1", "Incorrecto", "1117", "NIF"}, {"R2", "Correcto"}},
                                                      "RespuestaLRFacturasRecibidas"));
  const auto r = envio::Graba_ResultadosManual(ruta, false, "06");
  EXPECT_EQ(r.guardadas, 2);
  EXPECT_EQ(Uno(t, "ID-R1", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Uno(t, "ID-R1", envio::kCausaEstado), "1117 NIF");
  EXPECT_EQ(Uno(t, "ID-R1", envio::kCsv), "CSV-M");
  EXPECT_EQ(Leer(l, "ID SII", "ID-R1", envio::kLibroPresentacion), (std::vector<std::string>{"06", ""}));
  // The new R2 record keeps the state text as it came in the response.
  EXPECT_EQ(Uno(t, "ID-R2", envio::kEstado), "Correcto");
  EXPECT_EQ(Uno(t, "ID-R2", envio::kBase), "300");
  EXPECT_EQ(Uno(t, "ID-R2", envio::kNombre), "PROVEEDOR");
  EXPECT_EQ(Uno(t, "ID-R2", envio::kTipoComunicacion), "A0");
  EXPECT_EQ(Leer(l, "ID SII", "ID-R2", envio::kLibroPresentacion), (std::vector<std::string>{"06", "06", "06"}));
}

// Como los demás almacenes: un registro aceptado con su CSV lo conserva ante un rechazo, y con la
// tabla de estado cogida por otro proceso no se graba nada (ni el periodo del libro) y se dice.
TEST_F(RevisionRespuestas, ElAlmacenReducidoConservaElCsvYGrabaEnteroONada) {
  const std::string t = envio::RutaTablaEstado(), l = envio::RutaLibro();
  Anadir(t, {{envio::kId, "ID-R1"}, {envio::kNumeroFactura, "R1"}, {envio::kLibroRegistro, "RECIBIDAS"},
             {envio::kEstado, "CORRECTO"}, {envio::kCsv, "CSV-VIEJO"}});
  Anadir(t, {{envio::kId, "ID-R2"}, {envio::kNumeroFactura, "R2"}, {envio::kLibroRegistro, "RECIBIDAS"},
             {envio::kEstado, "INCORRECTO"}});
  Anadir(l, {{envio::kLibroIdSii, "ID-R1"}, {5, "R1"}});
  Anadir(l, {{envio::kLibroIdSii, "ID-R2"}, {5, "R2"}});
  ventana.rejilla = {std::vector<std::string>(33)};
  const std::string ruta = ElPrograma().CarpetaSII + "Respuesta_SII_Recibidas_m.xml";
  prueba::EscribirFichero(ruta, prueba::RespuestaAeat("CSV-M", {{"R1", "Incorrecto", "1117", "NIF"}, {"R2", "Correcto"}},
                                                      "RespuestaLRFacturasRecibidas"));
  {
    prueba::TablaCogida cogida(t);
    // With the state table held, one box is expected, the result is marked pending and nothing is
    // saved.
    ui->EsperarCaja(ui::vbOK);
    const auto r = envio::Graba_ResultadosManual(ruta, false, "06");
    EXPECT_TRUE(r.pendiente);
    EXPECT_EQ(r.guardadas, 0);
  }
  // Neither the state table nor the book periods are touched while the table is held.
  EXPECT_EQ(Uno(t, "ID-R2", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Leer(l, "ID SII", "ID-R1", envio::kLibroPresentacion), std::vector<std::string>{""});
  EXPECT_EQ(Leer(l, "ID SII", "ID-R2", envio::kLibroPresentacion), std::vector<std::string>{""});

  // After release the same file saves both lines; R1 turns rejected but keeps its earlier CSV.
  const auto r = envio::Graba_ResultadosManual(ruta, false, "06");
  EXPECT_FALSE(r.pendiente);
  EXPECT_EQ(r.guardadas, 2);
  EXPECT_EQ(Uno(t, "ID-R1", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Uno(t, "ID-R1", envio::kCsv), "CSV-VIEJO");
  EXPECT_EQ(Uno(t, "ID-R2", envio::kEstado), "CORRECTO");
  // R2 takes the batch CSV from the response.
  EXPECT_EQ(Uno(t, "ID-R2", envio::kCsv), "CSV-M");
  EXPECT_EQ(Leer(l, "ID SII", "ID-R2", envio::kLibroPresentacion), std::vector<std::string>{"06"});
}

}  // namespace
