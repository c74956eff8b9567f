// Respuesta de la agencia a un envío de los libros por rejilla y a las bajas: veredictos sobre los
// registros ya registrados, anulaciones, periodo en el libro, envíos rechazados que se deshacen.
#include <gtest/gtest.h>

#include <filesystem>

#include "FacturaPrueba.h"
#include "PruebaEnvio.h"
#include "RespuestasPrueba.h"
#include "log/LogApi.h"
#include "submission/EnviosPendientes.h"
#include "submission/RecuperacionEnvios.h"
#include "submission/RespuestaLibros.h"

namespace {

using envio::ElEstadoEnvio;
using prueba::LineaPrueba;

class RespuestaLibros : public prueba::PruebaEnvio {
protected:
  void SetUp() override {
    PruebaEnvio::SetUp();
    auto& v = ventana;
    v.indiceLibro = 2;
    v.textoLibro = "Det. Op. Intracomun.";
    v.textoComunicacion = "A0 Alta de facturas/registros";
    v.inicioPeriodo = "01/03/2024";
  }
  // Documento registrado antes del envío, con su línea del libro.
  void Documento(const std::string& numero, const std::string& estado, const std::string& fechaOperacion = "15/03/2024",
                 const std::string& libro = "DET. OP. INTRACOMUN.") {
    Anadir(envio::RutaTablaEstado(),
           {{envio::kId, "ID-" + numero}, {envio::kNumeroFactura, numero}, {envio::kLibroRegistro, libro},
            {envio::kTipoComunicacion, "A0"}, {envio::kEstado, estado}, {envio::kPeriodo, "03"},
            {envio::kFechaOperacion, fechaOperacion}, {envio::kNif, "B1"}, {envio::kNombre, "OPERADOR " + numero},
            {envio::kBase, "1234,5"}, {envio::kHistorico, "ANTERIOR"}});
    Anadir(envio::RutaLibro(), {{envio::kLibroIdSii, "ID-" + numero}, {5, numero}});
  }
  std::string Fichero(const std::string& contenido, const std::string& nombre = "Respuesta_SII_Intracomunitarias_1.xml") {
    const std::string ruta = ElPrograma().CarpetaSII + nombre;
    prueba::EscribirFichero(ruta, contenido);
    return ruta;
  }
  envio::ResultadoRespuesta Guardar(const std::string& contenido, bool anulado = false,
                                    const std::string& nombre = "Respuesta_SII_Intracomunitarias_1.xml") {
    ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
    return envio::Graba_Resultados(Fichero(contenido, nombre), anulado, false);
  }
  std::string Estado(const std::string& id, int16_t campo) { return Uno(envio::RutaTablaEstado(), id, campo); }
  std::string Periodo(const std::string& numero) {
    auto v = Leer(envio::RutaLibro(), "FACTURA No.", numero, envio::kLibroPresentacion);
    return v.empty() ? "<sin línea>" : v.front();
  }
};

TEST_F(RespuestaLibros, CadaVeredictoQuedaComoDiceLaTablaDeVeredictos) {
  struct Caso {
    const char* numero;
    const char* antes;
    LineaPrueba linea;
    const char* estado;
    const char* causa;
    const char* csv;
    const char* periodo;
    const char* celdaEstado;
  } casos[] = {
      {"C1", "INCORRECTO", {"C1", "Correcto"}, "CORRECTO", "", "CSV-9", "03", "Correcto"},
      {"C2", "INCORRECTO", {"C2", "AceptadoConErrores", "2011", "Aviso"}, "ACEPTADOCONERRORES", "Aviso", "CSV-9", "",
       "AceptadoConErrores"},
      {"C3", "INCORRECTO", {"C3", "Incorrecto", "1117", "NIF erróneo"}, "INCORRECTO", "NIF erróneo", "CSV-9", "",
       "Incorrecto"},
      {"C4", "CORRECTO", {"C4", "Incorrecto", "1117", "NIF erróneo"}, "CORRECTO", "NIF erróneo", "CSV-9", "", "Incorrecto"},
      {"C5", "", {"C5", "Incorrecto", "1117", "NIF erróneo"}, "", "NIF erróneo", "CSV-9", "", "Incorrecto"},
      // Una duplicada no toma el CSV de este envío, que no es el suyo: el suyo se consulta después.
      {"C6", "INCORRECTO", {"C6", "Incorrecto", "3000", "Factura duplicada"}, "CORRECTO", "Factura duplicada", "",
       "03", "CORRECTO"},
      // Una anulada sigue dada de baja: sus líneas no vuelven a tener periodo.
      {"C7", "ANULADO", {"C7", "Incorrecto", "3000", "Factura duplicada"}, "ANULADO", "", "", "", "Incorrecto"},
      // Sin estado ni descripción: ningún periodo.
      {"C8", "INCORRECTO", {"C8", ""}, "INCORRECTO", "", "CSV-9", "", ""},
  };
  std::vector<LineaPrueba> lineas;
  for (const auto& c : casos) {
    Documento(c.numero, c.antes);
    lineas.push_back(c.linea);
  }
  const auto r = Guardar(prueba::RespuestaAeat("CSV-9", lineas, "RespuestaLRDetOperacionIntracomunitaria"));
  for (const auto& c : casos) {
    const std::string id = std::string("ID-") + c.numero;
    EXPECT_EQ(Estado(id, envio::kEstado), c.estado) << c.numero;
    EXPECT_EQ(Estado(id, envio::kCausaEstado), c.causa) << c.numero;
    EXPECT_EQ(Estado(id, envio::kCsv), c.csv) << c.numero;
    EXPECT_EQ(Periodo(c.numero), c.periodo) << c.numero;
    EXPECT_NE(r.listado.find(std::string("\t") + c.numero + "\t1234,5\t0\t0\t" + c.celdaEstado + "\t"), std::string::npos)
        << c.numero << "\n" << r.listado;
  }
  // La historia nueva va delante; código y descripción juntos.
  EXPECT_EQ(Estado("ID-C3", envio::kHistorico).substr(19), " Estado: Incorrecto.  \r\n1117NIF erróneo\r\n\r\nANTERIOR");
  // La fecha de la respuesta es la de su presentación.
  EXPECT_EQ(Estado("ID-C1", envio::kFechaRespuesta), "20/03/24");
}

// La línea de una duplicada trae el CSV de la factura que la Agencia ya tenía: es la prueba del
// registro, sin consultar. La fecha de un reenvío rechazado no es la de la presentación: la del
// registro no cambia.
TEST_F(RespuestaLibros, UnaDuplicadaGuardaElCsvDeSuLineaYNoCambiaLaFechaDeLaPresentacion) {
  struct Caso {
    const char* numero;
    const char* antes;
    const char* csvAntes;
    const char* fechaAntes;
    const char* csvLinea;
    const char* csv;
    const char* fecha;
  } casos[] = {
      // Registrada, respuesta perdida: el CSV de la línea, sin fecha (la respuesta no la trae).
      {"D1", "INCORRECTO", "", "", "CSV-PRIMERA", "CSV-PRIMERA", ""},
      // Ya aceptada con su prueba: ni el CSV ni la fecha cambian.
      {"D2", "CORRECTO", "CSV-PRIMERA", "01/03/24", "CSV-PRIMERA", "CSV-PRIMERA", "01/03/24"},
      // Sin CSV en la línea: queda en blanco para la consulta.
      {"D3", "INCORRECTO", "", "", "", "", ""},
  };
  std::vector<LineaPrueba> lineas;
  for (const auto& c : casos) {
    Documento(c.numero, c.antes);
    Poner(envio::RutaTablaEstado(), std::string("ID-") + c.numero, envio::kCsv, c.csvAntes);
    Poner(envio::RutaTablaEstado(), std::string("ID-") + c.numero, envio::kFechaRespuesta, c.fechaAntes);
    LineaPrueba l{c.numero, "Incorrecto", "3000", "Factura duplicada"};
    l.csvLinea = c.csvLinea;
    lineas.push_back(l);
  }
  Guardar(prueba::RespuestaAeat("CSV-REENVIO", lineas, "RespuestaLRDetOperacionIntracomunitaria"));
  for (const auto& c : casos) {
    const std::string id = std::string("ID-") + c.numero;
    EXPECT_EQ(Estado(id, envio::kEstado), "CORRECTO") << c.numero;
    EXPECT_EQ(Estado(id, envio::kCsv), c.csv) << c.numero;
    EXPECT_EQ(Estado(id, envio::kFechaRespuesta), c.fecha) << c.numero;
  }
}

TEST_F(RespuestaLibros, UnaBajaAceptadaAnulaYUnaRechazadaDejaLaFacturaPresentada) {
  for (const char* n : {"B1", "B2", "B3"}) Documento(n, "CORRECTO");
  Anadir(envio::RutaLibro(), {{5, "SINID"}, {envio::kLibroPresentacion, "01"}});
  for (const char* n : {"B1", "B2", "B3"}) {
    hosttable::HostTable l;
    l.Open(envio::RutaLibro());
    l.SetFilter(hosttable::Filtro::Campo("FACTURA No.").Igual(vb::Variant(n)));
    l.Edit();
    l.SetField(envio::kLibroPresentacion, 0, vb::Variant("03"));
    l.Update();
  }
  ElPrograma().UsuarioEquipo = "contable";
  const auto r = Guardar(prueba::RespuestaAeat(
                             "CSV-B", {{"B1", "Correcto"}, {"B2", "Incorrecto", "3001", "Ya anulada"},
                                       {"B3", "Incorrecto", "1104", "No existe"}},
                             "RespuestaLRBajaFacturasEmitidas"),
                         true, "Respuesta_SII_BajaEmitidas_1.xml");
  EXPECT_EQ(Estado("ID-B1", envio::kEstado), "ANULADO");
  EXPECT_EQ(Estado("ID-B1", envio::kAnulada), "1");
  EXPECT_NE(Estado("ID-B1", envio::kNotaAnulacion).find("por el usuario contable"), std::string::npos);
  EXPECT_EQ(Periodo("B1"), "");
  EXPECT_EQ(Estado("ID-B2", envio::kEstado), "ANULADO");
  EXPECT_EQ(Periodo("B2"), "");
  // Rechazada con otro código: el registro sigue correcto y su periodo sigue en el libro.
  EXPECT_EQ(Estado("ID-B3", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Estado("ID-B3", envio::kAnulada), "");
  EXPECT_EQ(Periodo("B3"), "03");
  EXPECT_EQ(Periodo("SINID"), "01");
  EXPECT_NE(r.listado.find("\tB1\t1234,5\t0\t0\tANULADO\t-\r\n"), std::string::npos) << r.listado;
  EXPECT_NE(r.listado.find("\tB2\t1234,5\t0\t0\tINCORRECTO\tYa anulada\r\n"), std::string::npos) << r.listado;
}

// Lo ya presentado no se pierde con una respuesta posterior: el CSV de un registro aceptado se
// queda aunque lo rechacen, y un registro anulado sigue con su marca 92 "1" y sin periodo.
TEST_F(RespuestaLibros, UnRechazoPosteriorNoBorraElCsvNiDesanulaElRegistro) {
  Documento("K1", "CORRECTO");
  Documento("K2", "ANULADO");
  Documento("K3", "INCORRECTO");
  for (const auto& [id, csv] : {std::pair{"ID-K1", "CSV-ALTA"}, {"ID-K2", "CSV-BAJA"}, {"ID-K3", ""}}) {
    hosttable::HostTable t;
    t.Open(envio::RutaTablaEstado());
    t.SetFilter(hosttable::Filtro::Campo("ID").Igual(vb::Variant(id)));
    t.Edit();
    t.SetField(envio::kCsv, 0, vb::Variant(csv));
    t.SetField(envio::kAnulada, 0, vb::Variant(std::string(id) == "ID-K2" ? "1" : "0"));
    t.Update();
  }
  Guardar(prueba::RespuestaAeat("", {{"K1", "Incorrecto", "1117", "NIF erróneo"},
                                     {"K2", "Incorrecto", "3000", "Factura duplicada"},
                                     {"K3", "Incorrecto", "1117", "NIF erróneo"}},
                                "RespuestaLRDetOperacionIntracomunitaria", "Incorrecto"));
  EXPECT_EQ(Estado("ID-K1", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Estado("ID-K1", envio::kCsv), "CSV-ALTA");
  EXPECT_EQ(Estado("ID-K1", envio::kCausaEstado), "NIF erróneo");
  EXPECT_EQ(Estado("ID-K2", envio::kEstado), "ANULADO");
  EXPECT_EQ(Estado("ID-K2", envio::kAnulada), "1");
  EXPECT_EQ(Estado("ID-K2", envio::kCsv), "CSV-BAJA");
  EXPECT_EQ(Periodo("K2"), "");
  // Uno que nunca se aceptó toma lo que diga la respuesta (aquí, sin CSV).
  EXPECT_EQ(Estado("ID-K3", envio::kCsv), "");
}

// Lo que no se puede guardar no queda sólo en el listado: una línea sin su estado y un rechazo que
// casa con dos registros del número sin que ninguno tenga su fecha se informan (registro de
// errores y, en la desatendida, registro de la ejecución); lo demás se guarda igual.
TEST_F(RespuestaLibros, LasLineasQueNoSePuedenGuardarSeInforman) {
  ElPrograma().ModoAutomatico = true;
  Documento("M1", "INCORRECTO", "01/03/2024");
  Documento("M1", "INCORRECTO", "02/03/2024");
  Documento("M2", "INCORRECTO");
  Documento("M3", "INCORRECTO");
  std::string texto = prueba::RespuestaAeat("CSV-M", {{"M1", "Incorrecto", "1117", "NIF erróneo", "15-03-2024"},
                                                      {"M2", "Correcto"}, {"M3", "Correcto"}},
                                            "RespuestaLRDetOperacionIntracomunitaria");
  // La línea de M2 pierde su elemento de estado.
  const std::string estadoM2 = "<siiR:EstadoRegistro>Correcto</siiR:EstadoRegistro>";
  texto.erase(texto.find(estadoM2), estadoM2.size());
  const auto r = envio::Graba_Resultados(Fichero(texto), false, false);

  EXPECT_EQ(Leer(envio::RutaTablaEstado(), "NUMERO FACTURA", "M1", envio::kCausaEstado),
            (std::vector<std::string>{"", ""}));
  EXPECT_EQ(Estado("ID-M3", envio::kEstado), "CORRECTO");
  const std::string ejecucion = ElPrograma().RegistroEjecucion.Text();
  EXPECT_NE(ejecucion.find("Formulario Principal Graba Resultados\t5. La respuesta de la factura M1 (Incorrecto) casa "
                           "con 2 registros y ninguno tiene su fecha de expedición 15-03-2024"),
            std::string::npos)
      << ejecucion;
  EXPECT_NE(ejecucion.find("La línea 2 de la respuesta (factura M2) no tiene EstadoRegistro"), std::string::npos)
      << ejecucion;
  const std::string errores = prueba::LeerFichero(logapi::RutaRegistro());
  EXPECT_NE(errores.find("sii.response.recibidas.persist.failed"), std::string::npos);
  EXPECT_EQ(r.guardadas, 2);
}

TEST_F(RespuestaLibros, UnaLineaSinRegistroSeListaSinTocarLineasDelLibroSinId) {
  Anadir(envio::RutaLibro(), {{5, "SINID"}});
  const auto r = Guardar(prueba::RespuestaAeat("CSV", {{"NOESTA", "Correcto"}}));
  EXPECT_EQ(Periodo("SINID"), "");
  EXPECT_EQ(r.listado, "B12345674\t\tNOESTA\t0\t0\t0\tCorrecto\t-\r\n");
}

TEST_F(RespuestaLibros, UnRechazoConOtraFechaDeOperacionSeGuardaSiEsElUnicoRegistro) {
  Documento("D1", "INCORRECTO", "02/03/2024");
  Guardar(prueba::RespuestaAeat("CSV", {{"D1", "Incorrecto", "1117", "NIF erróneo", "15-03-2024"}}));
  EXPECT_EQ(Estado("ID-D1", envio::kCausaEstado), "NIF erróneo");
}

TEST_F(RespuestaLibros, UnEnvioSinRespuestaORechazadoDeshaceSuRegistroYNadaMas) {
  Documento("P1", "INCORRECTO");
  Documento("YA", "CORRECTO");
  struct Caso {
    std::string contenido;  // "ERROR" o "": ruta sin fichero
    bool automatico;
    const char* caja;  // caja que se espera en la interactiva
  } casos[] = {
      {"ERROR", false, nullptr},
      {"", false, nullptr},
      {prueba::FaltaSoap("env:Server", "Error interno"), false, "no está disponible"},
      {prueba::FaltaSoap("env:Server", "Error interno"), true, nullptr},
      {prueba::kPaginaHtml, false, nullptr},
      {prueba::kPaginaHtml, true, nullptr},
  };
  // Con el libro de emitidas a la vista (una baja de emitidas): sólo lo registrado por este envío,
  // nunca los registros de las facturas importadas que ya estaban presentadas.
  ventana.indiceLibro = 0;
  ElPrograma().ColeccionEmitidas = vb::NuevaColeccion();
  ElPrograma().ColeccionEmitidas->Add(
      vb::Variant(std::static_pointer_cast<vb::Dispatch>(prueba::FacturaEmitida("YA", "ID-YA"))), "YA");
  for (const auto& c : casos) {
    ElPrograma().ModoAutomatico = c.automatico;
    ElEstadoEnvio().ListaIdsPendientes.Clear();
    ElEstadoEnvio().ListaIdsPendientes.Append("ID-P1\r\n");
    Documento("P1", "INCORRECTO");
    if (c.caja) ui->EsperarCaja(ui::vbOK, c.caja);
    std::string ruta = c.contenido;
    if (c.contenido != "ERROR" && !c.contenido.empty()) ruta = Fichero(c.contenido);
    const auto r = envio::Graba_Resultados(ruta, false, false);
    EXPECT_FALSE(r.aceptada);
    EXPECT_EQ(Estado("ID-P1", envio::kEstado), "<ninguno>") << ruta;
    EXPECT_EQ(Estado("ID-YA", envio::kEstado), "CORRECTO") << ruta;
  }
  // La página HTML se abrió en la interactiva y quedó anotada en la desatendida, sin abrirla.
  EXPECT_EQ(ui->abiertos.size(), 1u);
  EXPECT_NE(ElPrograma().RegistroEjecucion.Text().find("Respuesta no reconocida"), std::string::npos);
}

TEST_F(RespuestaLibros, ElLibroSeReconoceEnElNombreDelFicheroNoEnLaCarpeta) {
  ElPrograma().RegimenSeleccionado = 2;
  ventana.textoLibro = "Recibidas";
  Anadir(envio::RutaTablaEstado(), {{envio::kId, "ID-R"}, {envio::kNumeroFactura, "R1"}, {envio::kLibroRegistro, "RECIBIDAS"},
                                    {envio::kTipoComunicacion, "A0"}, {envio::kEstado, "INCORRECTO"}, {envio::kNif, "B9"}});
  // Respuesta de recibidas de la ATC: RespuestaSuministro en ns5 y SuministroInformacion sin prefijo.
  const std::string atc =
      "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
      "<ns5:RespuestaLRFacturasRecibidas xmlns=\"urn:si\" xmlns:ns5=\"urn:rs\"><ns5:CSV>CSV-R</ns5:CSV>"
      "<ns5:RespuestaLinea><ns5:IDFactura><IDEmisorFactura><NIF>B9</NIF></IDEmisorFactura>"
      "<NumSerieFacturaEmisor>R1</NumSerieFacturaEmisor><FechaExpedicionFacturaEmisor>01-03-2024"
      "</FechaExpedicionFacturaEmisor></ns5:IDFactura><ns5:EstadoRegistro>Correcto</ns5:EstadoRegistro>"
      "</ns5:RespuestaLinea></ns5:RespuestaLRFacturasRecibidas></soap:Body></soap:Envelope>";
  std::filesystem::create_directories(ElPrograma().CarpetaSII + "EMITIDAS");
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio.");
  const auto r = envio::Graba_Resultados(Fichero(atc, "EMITIDAS/Respuesta_SII_Recibidas_1.xml"), false, false);
  EXPECT_EQ(Estado("ID-R", envio::kEstado), "CORRECTO");
  EXPECT_EQ(Estado("ID-R", envio::kCsv), "CSV-R");
  EXPECT_EQ(r.listado.substr(0, 3), "B9\t");
}

TEST_F(RespuestaLibros, EnLaDesatendidaElListadoVaAlPdfDeSuLibro) {
  ElPrograma().ModoAutomatico = true;
  Documento("O1", "INCORRECTO");
  envio::Graba_Resultados(Fichero(prueba::RespuestaAeat("CSV", {{"O1", "Correcto"}})), false, false);
  EXPECT_NE(ElPrograma().InformeAdjunto5.find("Datos Presentados otras presentaciones "), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(ElPrograma().InformeAdjunto5));
  ventana.textoLibro = "Recibidas";
  envio::Graba_Resultados(Fichero(prueba::RespuestaAeat("CSV", {{"O1", "Correcto"}}), "Respuesta_SII_Recibidas_9.xml"),
                          false, false);
  EXPECT_NE(ElPrograma().InformeAdjunto1.find("Datos Presentados Recibidas "), std::string::npos);
  EXPECT_TRUE(ElPrograma().InformeAdjunto3.empty());
}

TEST_F(RespuestaLibros, ConUnaTablaCogidaNoSeGrabaNadaYLaFichaLaGrabaEnLaSiguienteCarga) {
  ElPrograma().ModoAutomatico = true;
  const std::string texto = prueba::RespuestaAeat("CSV-T", {{"T1", "Correcto"}, {"T2", "Incorrecto", "1117", "NIF erróneo"}},
                                                  "RespuestaLRDetOperacionIntracomunitaria");
  for (const bool libroCogido : {false, true}) {
    SCOPED_TRACE(libroCogido ? "libro cogido" : "tabla de estado cogida");
    std::filesystem::remove(envio::RutaTablaEstado());
    std::filesystem::remove(envio::RutaLibro());
    hosttable::HostTable::Crear(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
    hosttable::HostTable::Crear(envio::RutaLibro(), hosttable::TipoTabla::Iva01);
    ElEstadoEnvio().respuestasSinGrabar = 0;
    ElPrograma().RegistroErroresAutomatico.Clear();
    Documento("T1", "INCORRECTO");
    Documento("T2", "INCORRECTO");
    // El envío deja su ficha y la respuesta junto a la petición, como Enviar_Xml.
    const std::string peticion = Fichero("<peticion/>", "SII_Intracomunitarias_1.xml");
    envio::EnvioPendiente ficha =
        envio::AbrirEnvioPendiente(ElPrograma().NifEmpresa, 2, peticion, "A0 Alta", "01/03/2024", "31/03/2024");
    envio::AnotarRespuesta(ficha, Fichero(texto));
    const auto sinTocar = [&] {
      EXPECT_EQ(Estado("ID-T1", envio::kEstado), "INCORRECTO");
      EXPECT_EQ(Estado("ID-T1", envio::kCsv), "");
      EXPECT_EQ(Periodo("T1"), "");
    };
    {
      prueba::TablaCogida cogida(libroCogido ? envio::RutaLibro() : envio::RutaTablaEstado());
      const auto r = envio::Graba_Resultados(ficha.respuesta, false, false);
      EXPECT_TRUE(r.pendiente);
      EXPECT_EQ(r.guardadas, 0);
      sinTocar();
      // La carga del libro lo intenta y la deja para la siguiente.
      const auto rec = envio::RecuperarEnviosLibro(2);
      EXPECT_EQ(rec.pendientes, 1);
      EXPECT_EQ(ElEstadoEnvio().respuestasSinGrabar, 1);
      sinTocar();
    }
    EXPECT_NE(ElPrograma().RegistroErroresAutomatico.Text().find("no se ha grabado nada"), std::string::npos);
    ASSERT_EQ(envio::EnviosPendientes(ElPrograma().NifEmpresa, 2).size(), 1u);

    // Suelta la tabla, la siguiente carga graba la respuesta entera y borra la ficha.
    const auto rec = envio::RecuperarEnviosLibro(2);
    EXPECT_EQ(rec.grabadas, 1);
    EXPECT_EQ(Estado("ID-T1", envio::kEstado), "CORRECTO");
    EXPECT_EQ(Estado("ID-T1", envio::kCsv), "CSV-T");
    EXPECT_EQ(Periodo("T1"), "03");
    EXPECT_EQ(Estado("ID-T2", envio::kCausaEstado), "NIF erróneo");
    EXPECT_EQ(Periodo("T2"), "");
    EXPECT_TRUE(envio::EnviosPendientes(ElPrograma().NifEmpresa, 2).empty());
  }
}

TEST_F(RespuestaLibros, UnaFichaSinRespuestaDeshaceElRegistroDeSuEnvioYNadaMas) {
  // Un corte antes de que llegase la respuesta: los documentos que ese envío registró vuelven a
  // pendientes (si no, los libros que leen como pendiente lo que no tiene registro no los enviarían
  // nunca); los de otros envíos no se tocan.
  Documento("U1", "INCORRECTO");
  Documento("U2", "INCORRECTO");
  Documento("OTRO", "CORRECTO");
  const std::string peticion = Fichero("<peticion/>", "SII_Intracomunitarias_2.xml");
  envio::AbrirEnvioPendiente(ElPrograma().NifEmpresa, 2, peticion, "A0 Alta", "01/03/2024", "31/03/2024",
                             "ID-U1\r\nID-U2\r\n");
  const auto r = envio::RecuperarEnviosLibro(2);
  EXPECT_EQ(r.sinRespuesta, 1);
  EXPECT_EQ(Estado("ID-U1", envio::kEstado), "<ninguno>");
  EXPECT_EQ(Estado("ID-U2", envio::kEstado), "<ninguno>");
  EXPECT_EQ(Leer(envio::RutaLibro(), "FACTURA No.", "U1", envio::kLibroIdSii), (std::vector<std::string>{""}));
  EXPECT_EQ(Estado("ID-OTRO", envio::kEstado), "CORRECTO");
  EXPECT_TRUE(envio::EnviosPendientes(ElPrograma().NifEmpresa, 2).empty());
  EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "");
}

// Un documento enviado que la respuesta no nombra vuelve a pendientes, y el registro de la ejecución
// desatendida lo nombra (NIF y número), no sólo lo cuenta.
TEST_F(RespuestaLibros, ElDocumentoSinLineaEnLaRespuestaSeNombra) {
  ElPrograma().ModoAutomatico = true;
  Documento("L1", "INCORRECTO");
  Anadir(envio::RutaTablaEstado(), {{envio::kId, "ID-L2"}, {envio::kNumeroFactura, "L2"},
                                    {envio::kLibroRegistro, "DET. OP. INTRACOMUN."}, {envio::kNif, "B2"},
                                    {envio::kTipoComunicacion, "A0"}, {envio::kPeriodo, "03"}});
  Anadir(envio::RutaLibro(), {{envio::kLibroIdSii, "ID-L2"}, {5, "L2"}});
  ElEstadoEnvio().ListaIdsPendientes.Clear();
  ElEstadoEnvio().ListaIdsPendientes.Append("ID-L1\r\nID-L2\r\n");
  const auto r = envio::Graba_Resultados(
      Fichero(prueba::RespuestaAeat("CSV-9", {{"L1", "Correcto"}}, "RespuestaLRDetOperacionIntracomunitaria")), false,
      false);
  EXPECT_EQ(r.sinLinea, 1);
  EXPECT_EQ(Estado("ID-L2", envio::kEstado), "<ninguno>");
  const std::string registro = ElPrograma().RegistroErroresAutomatico.Text();
  EXPECT_NE(registro.find("no tienen línea en la respuesta de la Agencia"), std::string::npos) << registro;
  EXPECT_NE(registro.find("(B2 L2)"), std::string::npos) << registro;
}

TEST_F(RespuestaLibros, UnaRespuestaGuardadaQueRechazaElEnvioEnteroDeshaceElRegistroDeSuFicha) {
  // Un corte con la respuesta en el disco, y la respuesta es un rechazo del envío entero: como tras
  // un rechazo en el momento, sus documentos vuelven a pendientes (quedaban registrados sin veredicto
  // y fuera de pendientes para siempre).
  ElPrograma().ModoAutomatico = true;
  Documento("V1", "INCORRECTO");
  Documento("OTRO", "CORRECTO");
  const std::string peticion = Fichero("<peticion/>", "SII_Intracomunitarias_3.xml");
  envio::EnvioPendiente ficha = envio::AbrirEnvioPendiente(ElPrograma().NifEmpresa, 2, peticion, "A0 Alta",
                                                           "01/03/2024", "31/03/2024", "ID-V1\r\n");
  envio::AnotarRespuesta(ficha, Fichero(prueba::FaltaSoap("env:Client", "Codigo[4102].XML no cumple el esquema")));
  const auto r = envio::RecuperarEnviosLibro(2);
  EXPECT_EQ(r.grabadas, 1);
  EXPECT_EQ(Estado("ID-V1", envio::kEstado), "<ninguno>");
  EXPECT_EQ(Leer(envio::RutaLibro(), "FACTURA No.", "V1", envio::kLibroIdSii), (std::vector<std::string>{""}));
  EXPECT_EQ(Estado("ID-OTRO", envio::kEstado), "CORRECTO");
  EXPECT_TRUE(envio::EnviosPendientes(ElPrograma().NifEmpresa, 2).empty());
  EXPECT_EQ(ElEstadoEnvio().ListaIdsPendientes.Text(), "");
}

}  // namespace
