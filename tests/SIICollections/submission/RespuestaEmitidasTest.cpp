// Respuesta de la agencia a un envío de emitidas: veredicto de cada factura en la tabla de estado
// SII y en el libro, rechazos con su mensaje, listado, y durabilidad ante un corte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "FacturaPrueba.h"
#include "PruebaEnvio.h"
#include "RespuestasPrueba.h"
#include "issued/RegistrosEmitidas.h"
#include "log/LogApi.h"
#include "submission/InformeDatosPresentados.h"
#include "submission/RespuestaEmitidas.h"

namespace {

using envio::ElEstadoEnvio;
using prueba::LineaPrueba;

class RespuestaEmitidas : public prueba::PruebaEnvio {
protected:
  void SetUp() override {
    PruebaEnvio::SetUp();
    ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
    ventana.textoComunicacion = "A0 Alta de facturas/registros";
  }
  std::shared_ptr<prueba::ObjetoPorNombre> Factura(const std::string& numero, const std::string& id, int lineasLibro = 1) {
    auto f = prueba::FacturaEmitida(numero, id);
    ElPrograma().ColeccionEmitidas->Add(vb::Variant(std::static_pointer_cast<vb::Dispatch>(f)), numero);
    for (int i = 0; i < lineasLibro; ++i) Anadir(envio::RutaLibro(), {{envio::kLibroIdSii, id}, {5, numero}});
    return f;
  }
  std::string Fichero(const std::string& contenido, const std::string& nombre = "Respuesta_SII_Emitidas_1.xml") {
    const std::string ruta = ElPrograma().CarpetaSII + nombre;
    prueba::EscribirFichero(ruta, contenido);
    return ruta;
  }
  // Guarda una respuesta en la interactiva: listado y caja final esperados.
  envio::ResultadoRespuesta Guardar(const std::string& contenido) {
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
    return envio::GrabaRespuestaXML(Fichero(contenido));
  }
  std::string Estado(const std::string& id, int16_t campo) { return Uno(envio::RutaTablaEstado(), id, campo); }
};

TEST_F(RespuestaEmitidas, CadaVeredictoQuedaComoDiceLaTablaDeVeredictos) {
  struct Caso {
    LineaPrueba linea;
    const char* estado;
    const char* causa;
  } casos[] = {
      {{"F1", "Correcto", "1100", "Ignorada"}, "CORRECTO", ""},
      {{"F2", "correcto"}, "CORRECTO", ""},
      {{"F3", "AceptadoConErrores", "2011", "El NIF no está identificado"}, "ACEPTADOCONERRORES",
       "2011 El NIF no está identificado"},
      {{"F4", "Incorrecto", "1117", "NIF erróneo"}, "INCORRECTO", "1117 NIF erróneo"},
      {{"F5", "Incorrecto", "3000", " Factura duplicada "}, "CORRECTO", "3000  Factura duplicada"},
      {{"F6", "", "", ""}, "", ""},
  };
  std::vector<LineaPrueba> lineas;
  for (const auto& c : casos) {
    Factura(c.linea.numero, "ID-" + c.linea.numero);
    lineas.push_back(c.linea);
  }
  // F5 ya estaba rechazada: un duplicado pasa a correcto sea cual sea el estado anterior.
  Anadir(envio::RutaTablaEstado(), {{envio::kId, "ID-F5"}, {envio::kEstado, "INCORRECTO"}, {envio::kNombre, "ANTES"}});
  // F6 no trae código ni descripción con un estado que no es correcto: se informa y se guarda igual.
  ui->EsperarCaja(ui::vbOK, "La línea 6 de la respuesta (factura F6) no tiene CodigoErrorRegistro, DescripcionErrorRegistro");
  const auto r = Guardar(prueba::RespuestaAeat("CSV-ABC", lineas));
  EXPECT_EQ(r.guardadas, 6);
  for (const auto& c : casos) {
    const std::string id = "ID-" + c.linea.numero;
    EXPECT_EQ(Estado(id, envio::kEstado), c.estado) << id;
    EXPECT_EQ(Estado(id, envio::kCausaEstado), c.causa) << id;
    // El CSV del envío no es el de una duplicada: el suyo lo pide después CompletarCsvDuplicadas.
    EXPECT_EQ(Estado(id, envio::kCsv), c.linea.numero == "F5" ? "" : "CSV-ABC") << id;
    EXPECT_EQ(Estado(id, envio::kAnulada), "0") << id;
    EXPECT_EQ(Estado(id, envio::kLibroRegistro), "EMITIDAS") << id;
    EXPECT_NE(Estado(id, envio::kHistorico).find(std::string(" Estado: ") + c.estado + ".  \r\n"), std::string::npos) << id;
    // El libro recibe periodo y tipo de factura con cualquier veredicto.
    EXPECT_EQ(Leer(envio::RutaLibro(), "ID SII", id, envio::kLibroPresentacion), (std::vector<std::string>{"03"})) << id;
    EXPECT_EQ(Leer(envio::RutaLibro(), "ID SII", id, 20, 14), (std::vector<std::string>{"F1"})) << id;
  }
  EXPECT_EQ(Estado("ID-F5", envio::kNombre), "ANTES");  // un registro que existía conserva sus datos
  EXPECT_EQ(Estado("ID-F1", envio::kNombre), "CLIENTE F1");
  EXPECT_EQ(Estado("ID-F1", envio::kTipoComunicacion), "A0");
  EXPECT_EQ(Estado("ID-F1", 16), "SI");
}

TEST_F(RespuestaEmitidas, UnaRespuestaSinCsvNoHeredaElDeOtraNiElDeUnDuplicadoDeSuLinea) {
  Factura("F1", "ID-1");
  Guardar(prueba::RespuestaAeat("CSV-PRIMERO", {{"F1", "Correcto"}}));
  EXPECT_EQ(Estado("ID-1", envio::kCsv), "CSV-PRIMERO");
  LineaPrueba l{"F1", "Incorrecto", "3000", "Factura duplicada"};
  l.csvLinea = "CSV-DEL-DUPLICADO";
  Guardar(prueba::RespuestaAeat("", {l}, "RespuestaLRFacturasEmitidas", "Incorrecto"));
  // Se queda con su propio CSV: una respuesta sin CSV no borra la prueba de su presentación.
  EXPECT_EQ(Estado("ID-1", envio::kCsv), "CSV-PRIMERO");
  EXPECT_EQ(Estado("ID-1", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Cuantos(envio::RutaTablaEstado()), 1);
  // Un rechazo posterior tampoco la borra, ni con el CSV de otro envío.
  Guardar(prueba::RespuestaAeat("CSV-OTRO", {{"F1", "Incorrecto", "1117", "NIF erróneo"}}));
  EXPECT_EQ(Estado("ID-1", envio::kEstado), "INCORRECTO");
  EXPECT_EQ(Estado("ID-1", envio::kCsv), "CSV-PRIMERO");
}

// Una duplicada que vuelve CORRECTO un registro que no estaba aceptado (una baja, un rechazo) toma
// como prueba el CSV de la factura que trae su línea; sin él, la prueba anterior (el CSV de la baja)
// no es la de la factura: queda en blanco y se consulta.
TEST_F(RespuestaEmitidas, UnaDuplicadaTomaElCsvDeLaFacturaQueTraeSuLinea) {
  struct Caso {
    const char* numero;
    const char* antes;
    const char* csvAntes;
    const char* csvLinea;
    const char* csv;
  } casos[] = {
      {"G1", "ANULADO", "CSV-BAJA", "CSV-FACTURA", "CSV-FACTURA"},
      {"G2", "ANULADO", "CSV-BAJA", "", ""},
      {"G3", "INCORRECTO", "", "CSV-FACTURA", "CSV-FACTURA"},
      {"G4", "", "", "CSV-FACTURA", "CSV-FACTURA"},
  };
  std::vector<LineaPrueba> lineas;
  for (const auto& c : casos) {
    const std::string id = std::string("ID-") + c.numero;
    Factura(c.numero, id);
    if (*c.antes)
      Anadir(envio::RutaTablaEstado(), {{envio::kId, id}, {envio::kEstado, c.antes}, {envio::kCsv, c.csvAntes}});
    LineaPrueba l{c.numero, "Incorrecto", "3000", "Factura duplicada"};
    l.csvLinea = c.csvLinea;
    lineas.push_back(l);
  }
  Guardar(prueba::RespuestaAeat("", lineas, "RespuestaLRFacturasEmitidas", "Incorrecto"));
  for (const auto& c : casos) {
    const std::string id = std::string("ID-") + c.numero;
    EXPECT_EQ(Estado(id, envio::kEstado), "CORRECTO") << c.numero;
    EXPECT_EQ(Estado(id, envio::kCsv), c.csv) << c.numero;
  }
}

TEST_F(RespuestaEmitidas, UnaFacturaQueNoEstaEnLaImportacionSeListaSinTocarLaDeOtra) {
  Factura("F1", "ID-1");
  Factura("F3", "");  // sin id: ni registro ni fila
  ui->EsperarCaja(ui::vbOK, "La factura F2 de la respuesta no está en las facturas importadas");
  const auto r = Guardar(prueba::RespuestaAeat(
      "CSV", {{"F1", "Correcto"}, {"F2", "Incorrecto", "1117", "NIF erróneo"}, {"F3", "Correcto"}}));
  EXPECT_EQ(r.sinFactura, 1);
  EXPECT_EQ(r.guardadas, 1);
  EXPECT_EQ(Cuantos(envio::RutaTablaEstado()), 1);
  EXPECT_EQ(Estado("ID-1", envio::kEstado), "CORRECTO");
  EXPECT_NE(r.listado.find("\t\tF2\tIncorrecto\t1117 NIF erróneo\r\n"), std::string::npos) << r.listado;
  EXPECT_EQ(r.listado.find("F3"), std::string::npos);
  // El fallo de la búsqueda deja su registro de error.
  std::istringstream registros(prueba::LeerFichero(logapi::RutaRegistro()));
  std::string linea;
  std::getline(registros, linea);
  EXPECT_EQ(nlohmann::json::parse(linea).dump().find("sii.response.emitidas.persist.failed") != std::string::npos, true);
}

// Una respuesta con miles de líneas que no son de ninguna factura importada no inunda los
// registros: los cien primeros errores uno a uno y una línea con el resto.
TEST_F(RespuestaEmitidas, UnaRespuestaConMilesDeLineasAjenasNoInundaLosRegistros) {
  ElPrograma().ModoAutomatico = true;
  std::vector<LineaPrueba> lineas;
  for (int i = 1; i <= 2000; ++i) lineas.push_back({"AJENA-" + std::to_string(i), "Correcto"});
  const auto r = envio::GrabaRespuestaXML(Fichero(prueba::RespuestaAeat("CSV", lineas)));
  EXPECT_EQ(r.sinFactura, 2000);
  EXPECT_EQ(Cuantos(envio::RutaTablaEstado()), 0);
  std::istringstream registros(prueba::LeerFichero(logapi::RutaRegistro()));
  long n = 0;
  for (std::string linea; std::getline(registros, linea);) n += linea.empty() ? 0 : 1;
  EXPECT_EQ(n, 101);
  const std::string ejecucion = ElPrograma().RegistroEjecucion.Text();
  EXPECT_NE(ejecucion.find("… y 1900 errores más de la misma respuesta"), std::string::npos);
  EXPECT_LE(static_cast<long>(vb::Split(ejecucion, "\r\n").size()), 102);
}

TEST_F(RespuestaEmitidas, ElListadoLlevaImportesDelProgramaYUnaFacturaDelAnteriorVaASuEmpresa) {
  ConAnterior();
  auto f1 = Factura("F1", "ID-1");
  f1->Poner("COLEM46CUOTADEDUCIBLE", vb::Variant("259,35"));
  f1->Poner("COLEMITIDASDETALLES",
            prueba::Coleccion({[] {
              auto d = prueba::Desglose();
              d->Poner("DETEM03DESGLOSEFACTURASUJETANOEXENTA",
                       prueba::Coleccion({prueba::LineaDesglose("DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE", "1234,5",
                                                                "DETEMSUJNOEX01TIPONOEXENTA", "S1")}));
              return vb::Variant(std::static_pointer_cast<vb::Dispatch>(d));
            }()}));
  auto f2 = Factura("F2", "ID-2", 0);
  f2->Poner("COLEM01PERIODOLIQUIDACIONEJERCICIO", vb::Variant("2023"));
  Anadir(envio::RutaLibroAnterior(), {{envio::kLibroIdSii, "ID-2"}});
  const auto r = Guardar(prueba::RespuestaAeat("CSV", {{"F1", "Correcto"}, {"F2", "Correcto"}}));
  EXPECT_EQ(r.listado, "A58818501\tCLIENTE F1\tF1\t1234,5\t259,35\t1493,85\tCorrecto\t\r\n"
                       "A58818501\tCLIENTE F2\tF2\tCorrecto\t\r\n");
  EXPECT_EQ(Estado("ID-1", envio::kBase), "1234,5");
  EXPECT_EQ(Estado("ID-1", 17), "S1");
  EXPECT_EQ(Uno(envio::RutaTablaEstadoAnterior(), "ID-2", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Uno(envio::RutaTablaEstadoAnterior(), "ID-2", 16), "");
  EXPECT_EQ(Leer(envio::RutaLibroAnterior(), "ID SII", "ID-2", envio::kLibroPresentacion),
            (std::vector<std::string>{"03"}));
  ASSERT_EQ(ui->listados.size(), 1u);
  EXPECT_EQ(ui->listados[0].filas[0][3], "1.234,50");  // nunca "12.345,00"
  // Un importe con punto decimal, como lo escribe la agencia, nunca se lee como millares.
  EXPECT_EQ(envio::ImporteListado("1234.5"), "1234,5");
  EXPECT_EQ(envio::ImporteListado("1234,50"), "1234,5");
}

TEST_F(RespuestaEmitidas, UnaRespuestaRechazadaSoloAvisaYNoTocaNada) {
  Factura("F1", "ID-1");
  struct Caso {
    std::string contenido;
    const char* caja;
    int botones;
  } casos[] = {
      {prueba::kPaginaHtml, "No se consigue procesar el fichero, este contiene lo siguiente:\r\n\r\n<html>", ui::vbOKOnly},
      {"", "No se consigue procesar el fichero", ui::vbOKOnly},
      {prueba::FaltaSoap("soap:Client", "Remote host closed connection during handshake"),
       "ha cortado la comunicación con su PC", ui::vbOKOnly},
      {prueba::FaltaSoap("soap:Client", "Error DB2 NO disponible"), "no está disponible", ui::vbOKOnly},
      {prueba::FaltaSoap("soap:Client", "  "), "El fichero no se ha presentado en Hacienda", ui::vbOKOnly},
      // El código de falta del servidor con cualquier prefijo.
      {prueba::FaltaSoap("env:Server", "Codigo[-1].Error interno"), "Al ser un error interno del servidor",
       ui::vbOKOnly},
  };
  for (const auto& c : casos) {
    ui->EsperarCaja(ui::vbOK, c.caja);
    const auto r = envio::GrabaRespuestaXML(Fichero(c.contenido));
    EXPECT_FALSE(r.aceptada) << c.caja;
  }
  // Una falta cualquiera pregunta por la ayuda; con No, sólo la caja de no presentado.
  ui->EsperarCaja(ui::vbNo, "¿Desea consultar la ayuda").EsperarCaja(ui::vbOK, "no se ha presentado");
  envio::GrabaRespuestaXML(Fichero(prueba::FaltaSoap("soap:Client", "Peticion mal formada")));
  EXPECT_TRUE(ui->abiertos.empty());
  // Sin respuesta.
  ui->EsperarCaja(ui::vbOK, "No ha llegado la respuesta de la Agencia");
  envio::GrabaRespuestaXML("  ");
  EXPECT_EQ(Cuantos(envio::RutaTablaEstado()), 0);
  EXPECT_EQ(Leer(envio::RutaLibro(), "ID SII", "ID-1", envio::kLibroPresentacion), (std::vector<std::string>{""}));
}

TEST_F(RespuestaEmitidas, EnLaDesatendidaElRechazoVaAlInformeYElListadoAlPdfAdjunto) {
  ElPrograma().ModoAutomatico = true;
  Factura("F1", "ID-1");
  envio::GrabaRespuestaXML(Fichero(prueba::FaltaSoap("env:Server", "Codigo[-1].Error interno")));
  const std::string adjunto = ElPrograma().InformeAdjunto3;
  ASSERT_FALSE(adjunto.empty());
  EXPECT_NE(adjunto.find("Informes/"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(adjunto));
  ElPrograma().InformeAdjunto3.clear();
  const auto r = envio::GrabaRespuestaXML(Fichero(prueba::RespuestaAeat("CSV", {{"F1", "Correcto"}})));
  EXPECT_EQ(r.guardadas, 1);
  EXPECT_FALSE(ElPrograma().InformeAdjunto3.empty());
}

// Un corte del proceso a mitad de una respuesta deja la tabla y el libro como estaban, y el fichero
// de respuesta se puede guardar otra vez entero.
TEST_F(RespuestaEmitidas, UnCorteAMitadNoDejaNadaAMediasYLaRespuestaSePuedeGuardarOtraVez) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<LineaPrueba> lineas;
  for (int i = 1; i <= 20; ++i) {
    Factura("F" + std::to_string(i), "ID-" + std::to_string(i));
    lineas.push_back({"F" + std::to_string(i), "Correcto"});
  }
  const std::string ruta = Fichero(prueba::RespuestaAeat("CSV-1", lineas));
  ElEstadoEnvio().alGuardarLinea = [](long i) {
    if (i == 10) std::abort();
  };
  EXPECT_DEATH(envio::GrabaRespuestaXML(ruta), "");
  ElEstadoEnvio().alGuardarLinea = nullptr;
  EXPECT_EQ(Cuantos(envio::RutaTablaEstado()), 0);
  EXPECT_EQ(Leer(envio::RutaLibro(), "ID SII", "ID-3", envio::kLibroPresentacion), (std::vector<std::string>{""}));
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  EXPECT_EQ(envio::GrabaRespuestaXML(ruta).guardadas, 20);
  EXPECT_EQ(Cuantos(envio::RutaTablaEstado()), 20);
  EXPECT_EQ(Estado("ID-20", envio::kEstado), "CORRECTO");
}

}  // namespace

namespace {

TEST_F(RespuestaEmitidas, UnFicheroImportadoSeGuardaSinMarcasYConUnListadoDeCincoColumnas) {
  Factura("F1", "ID-1");
  Factura("F2", "ID-2");
  Anadir(envio::RutaTablaEstado(), {{envio::kId, "ID-2"}, {16, "SI"}, {17, "S1"}, {envio::kEstado, "INCORRECTO"}});
  ui->EsperarCaja(ui::vbOK, "La factura F9 de la respuesta no está en las facturas importadas")
      .EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  const auto r = envio::GrabaRespuestaXMLManual(
      Fichero(prueba::RespuestaAeat("CSV-M", {{"F1", "Correcto"}, {"F2", "Correcto"}, {"F9", "Correcto"}})));
  EXPECT_EQ(r.guardadas, 2);
  EXPECT_EQ(Estado("ID-1", 16), "");  // la respuesta a un envío pondría "SI"
  EXPECT_EQ(Estado("ID-2", 16), "SI");
  EXPECT_EQ(Estado("ID-2", 17), "S1");
  EXPECT_EQ(Estado("ID-2", envio::kEstado), "CORRECTO");
  EXPECT_EQ(r.listado, "A58818501\tCLIENTE F1\tF1\tCorrecto\t\r\nA58818501\tCLIENTE F2\tF2\tCorrecto\t\r\n"
                       "\t\tF9\tCorrecto\t\r\n");
  ASSERT_EQ(ui->listados.size(), 1u);
  const auto& cab = ui->listados[0].cabeceras;
  EXPECT_EQ(std::vector<std::string>(cab.begin(), cab.begin() + 5),
            (std::vector<std::string>{"Nif", "Nombre", "Documento", "Estado", "Desc. Error"}));
  EXPECT_NE(prueba::LeerFichero(logapi::RutaRegistro()).find("sii.response.emitidas_manual.persist.failed"),
            std::string::npos);
}

TEST_F(RespuestaEmitidas, LaRevisionDejaLaFacturaAceptadaSinCsvNiErrorYConElPeriodoDado) {
  ConAnterior();
  Factura("F1", "ID-1");
  Factura("F3", "");
  auto f2 = Factura("F2", "ID-2", 0);
  f2->Poner("COLEM01PERIODOLIQUIDACIONEJERCICIO", vb::Variant("2023"));
  Anadir(envio::RutaLibroAnterior(), {{envio::kLibroIdSii, "ID-2"}});
  Anadir(envio::RutaTablaEstado(),
         {{envio::kId, "ID-1"}, {envio::kEstado, "INCORRECTO"}, {envio::kCsv, "VIEJO"}, {envio::kCausaEstado, "1117 X"},
          {envio::kNombre, "ANTES"}});
  std::string estado = "Incorrecto";
  EXPECT_TRUE(envio::GrabaRespuestaXMLEmitidas("F1", estado, "07", 1));
  EXPECT_EQ(estado, "CORRECTO");
  EXPECT_EQ(Estado("ID-1", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Estado("ID-1", envio::kCsv), "");
  EXPECT_EQ(Estado("ID-1", envio::kCausaEstado), "");
  EXPECT_EQ(Estado("ID-1", envio::kNombre), "ANTES");
  EXPECT_EQ(Leer(envio::RutaLibro(), "ID SII", "ID-1", envio::kLibroPresentacion), (std::vector<std::string>{"07"}));
  // Del ejercicio anterior: su propio periodo en el libro de su empresa.
  EXPECT_TRUE(envio::GrabaRespuestaXMLEmitidas("F2", estado, "07", 2));
  EXPECT_EQ(Leer(envio::RutaLibroAnterior(), "ID SII", "ID-2", envio::kLibroPresentacion),
            (std::vector<std::string>{"03"}));
  EXPECT_EQ(Uno(envio::RutaTablaEstadoAnterior(), "ID-2", envio::kEstado), "CORRECTO");
  // Sin id, o fuera de la colección: nada cambia.
  EXPECT_FALSE(envio::GrabaRespuestaXMLEmitidas("F3", estado, "07", 3));
  ui->EsperarCaja(ui::vbOK, "no está en las facturas importadas");
  EXPECT_FALSE(envio::GrabaRespuestaXMLEmitidas("NOESTA", estado, "07", 4));
  EXPECT_EQ(Cuantos(envio::RutaTablaEstado()), 1);
}

}  // namespace

namespace {

TEST_F(RespuestaEmitidas, ConDebugElListadoVaPorEstadosLeyendoElEstadoDeSuCelda) {
  // Filas de ocho celdas (estado en la séptima) y de cinco (estado en la cuarta).
  const std::string texto = "N\tA\tF1\t1\t0\t1\tcorrecto\t\r\n"
                            "N\tA\tF2\tRaro\t\r\n"
                            "N\tA\tF3\t1\t0\t1\tACEPTADO CON ERRORES\t\r\n"
                            "N\tA\tF4\tIncorrecto\tX\r\n"
                            "sin salto final";
  EXPECT_EQ(envio::TextoEstadoEnvio(texto), "N\tA\tF4\tIncorrecto\tX\r\n"
                                            "N\tA\tF3\t1\t0\t1\tACEPTADO CON ERRORES\t\r\n"
                                            "N\tA\tF2\tRaro\t\r\n"
                                            "N\tA\tF1\t1\t0\t1\tcorrecto\t\r\n");
  EXPECT_EQ(envio::TextoEstadoEnvio(""), "");
}

TEST_F(RespuestaEmitidas, ElAdjuntoDelCorreoSoloApuntaAUnaCopiaCompleta) {
  ElPrograma().ModoAutomatico = true;
  Factura("F1", "ID-1");
  const std::string respuesta = Fichero(prueba::RespuestaAeat("CSV", {{"F1", "Correcto"}}));
  // La carpeta de informes no se puede crear: la copia falla y el adjunto sigue como estaba.
  prueba::EscribirFichero(Home().Unir("ocupado"), "fichero");
  ElPrograma().CarpetaSII = Home().Unir("ocupado/");
  ElPrograma().InformeAdjunto3 = "anterior.pdf";
  ui->EsperarCaja(ui::vbOK, "No se ha encontrado la ruta de acceso");  // la de la copia
  const auto r = envio::GrabaRespuestaXML(respuesta);
  EXPECT_EQ(r.guardadas, 1);
  EXPECT_EQ(ElPrograma().InformeAdjunto3, "anterior.pdf");
}

}  // namespace


namespace {

// Con los registros de verdad de la importación de emitidas (leídos por nombre como los demás).
TEST_F(RespuestaEmitidas, LosRegistrosDeLaImportacionSeLeenPorNombre) {
  auto f = std::make_shared<COLEMITIDAS>();
  f->COLEM01PERIODOLIQUIDACIONEJERCICIO = "2024";
  f->COLEM02PERIODOLIQUIDACIONPERIODO = "04";
  f->COLEM04NUMSERIEFACTURAEMISOR = "R-1";
  f->COLEM07FACTURAEXPEDIDATIPOFACTURA = "F2";
  f->COLEM42FACTURAEXPEDIDACONTRAPARTENIF = "A58818501";
  f->COLEM46CUOTADEDUCIBLE = 42;
  f->COLEM49IDSII = "ID-R";
  auto d = std::make_shared<DETEMITIDAS>();
  auto linea = std::make_shared<DETEMSUJEX>();
  linea->DETEMSUJEX01DETALLEXENTACAUSAEXENCION = "E1";
  linea->DETEMSUJEX02DETALLEXENTABASEIMPONIBLE = 200.5;
  d->DETEM02DESGLOSEFACTURASUJETAEXENTA->Add(vb::Variant(std::static_pointer_cast<vb::Dispatch>(linea)));
  f->COLEMITIDASDETALLES->Add(vb::Variant(std::static_pointer_cast<vb::Dispatch>(d)));
  ElPrograma().ColeccionEmitidas->Add(vb::Variant(std::static_pointer_cast<vb::Dispatch>(f)), "R-1");
  Anadir(envio::RutaLibro(), {{envio::kLibroIdSii, "ID-R"}});
  const auto r = Guardar(prueba::RespuestaAeat("CSV", {{"R-1", "Correcto"}}));
  EXPECT_EQ(r.guardadas, 1);
  EXPECT_EQ(Estado("ID-R", envio::kBase), "200,5");
  EXPECT_EQ(Estado("ID-R", 18), "E1");
  EXPECT_EQ(Estado("ID-R", envio::kCuota), "42");
  EXPECT_EQ(Leer(envio::RutaLibro(), "ID SII", "ID-R", 20, 14), (std::vector<std::string>{"F2"}));
}

}  // namespace
