// Envío HTTPS de extremo a extremo contra un servidor real en 127.0.0.1 que exige certificado de
// cliente: cuerpo que sale, respuesta guardada, certificado presentado, y los registros y cajas
// de cada fallo.
#include "DLLGCol/transport/ModuloCer.h"

#include <chrono>
#include <thread>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/AjustesTransporte.h"
#include "DLLGCol/transport/Certificados.h"
#include "EntornoTransporte.h"
#include "ServidorPrueba.h"
#include "crypto/AlmacenCertificados.h"
#include "crypto/Secretos.h"
#include "files/Rutas.h"
#include "net/ClienteHttps.h"
#include "ui/UiDesatendida.h"

namespace {

using prueba::kNombreEmpresa;

// The UTF-8 byte order mark: the request file starts with it, it must not reach the server, and
// every saved response file is expected to start with it.
const std::string kBom = "\xEF\xBB\xBF";
// The saved response is named "Respuesta_" plus this name in the same folder. On later sends of
// the same request, "_2", "_3" and so on go before ".xml".
const std::string kNombrePeticion = "B00000000_Emitidas_A0_050326140709.xml";
// Una petición como la escribe un constructor: UTF-8 con marca y CR LF.
const std::string kPeticion = kBom +
                              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">\r\n"
                              "<soapenv:Body><NombreRazon>CAÑAS Y BARRO S.L.</NombreRazon></soapenv:Body>\r\n"
                              "</soapenv:Envelope>\r\n";
// kPeticion with the mark and every CR LF removed. The server must receive exactly these bytes,
// with the two-byte Ñ untouched, and its size is the payload_bytes value in the log context.
const std::string kCuerpoEsperado =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<soapenv:Body><NombreRazon>CAÑAS Y BARRO S.L.</NombreRazon></soapenv:Body>"
    "</soapenv:Envelope>";
// The first test sends this after an "xmlhttp.responseText =" prefix. The saved file must hold
// only the mark plus this text, so the prefix is cut while the inner "\n" survives.
const std::string kRespuesta =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<env:Envelope><env:Body><EstadoEnvio>Correcto</EstadoEnvio>"
    "<NombreRazon>CAÑAS Y BARRO S.L.</NombreRazon></env:Body></env:Envelope>";
// Every connection failure box whose full text is compared ends with this footer. It contains
// "Esto podría ser resultado de", the fragment EsperarFallos matches on.
const std::string kPieCaja =
    "\r\nEsto podría ser resultado de: \r\n"
    "1.- El servidor de Hacienda no responde temporalmente. No se han enviado los datos.\r\n"
    "Por favor intente reenviar el fichero de nuevo pasados unos minutos.\r\n\r\n"
    "2.- El certificado que ha elegido puede no ser el correcto.";

class EnvioPrueba : public prueba::PruebaTransporte {
protected:
  // The base SetUp has already written certs/ca.pem and allowed 127.0.0.1. Those steps must come
  // before the server and the active certificate are set up here.
  void SetUp() override {
    PruebaTransporte::SetUp();
    pkipruebas::DatosCertificado d;
    d.cn = kNombreEmpresa;
    ImportarCliente(d);
    servidor = std::make_unique<prueba::ServidorHttps>(ServidorLocal(), &prueba::PkiComun().Ca());
    // Enviar_SII(peticion, 0) uses table entry 0, so most tests reach this server through it.
    VxSIIGCol::Estado().Urls[0] = servidor->Url("/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP");
    VxSIIGCol::EstablecerCertificadoActivo(kNombreEmpresa);
    carpeta = Home().Unir("datos/SII/03/");
    peticion = carpeta + kNombrePeticion;
    prueba::EscribirFichero(peticion, kPeticion);
  }
  void TearDown() override {
    // The server is released before the base TearDown resets the shared library state.
    servidor.reset();
    PruebaTransporte::TearDown();
  }
  // Cajas de fallo que se esperan, en orden.
  void EsperarFallos(int cuantos) {
    // Each call registers one expected box answered with vbOK. It must come before the send that
    // shows the boxes, and the fragment matches any box ending in kPieCaja.
    for (int i = 0; i < cuantos; ++i) ui->EsperarCaja(ui::vbOK, "Esto podría ser resultado de");
  }
  // Gives the location.line of every record, in written order, so a test can tell which numbered
  // steps failed.
  static std::vector<int> Lineas() {
    std::vector<int> r;
    for (const auto& j : Registros()) r.push_back(j["location"]["line"].get<int>());
    return r;
  }

  // Owned by the fixture and rebuilt for every test by SetUp.
  std::unique_ptr<prueba::ServidorHttps> servidor;
  // Ends in "/", so appending a file name gives a full path.
  std::string carpeta;
  std::string peticion;
};

TEST_F(EnvioPrueba, ElCuerpoSaleLimpioYLaRespuestaSeGuardaConMarcaYSinElPrefijo) {
  // The handler answers every request with status 200, this body and this content type until
  // Responder is called again.
  servidor->Responder(200, "xmlhttp.responseText =" + kRespuesta, "text/xml;charset=UTF-8");
  std::string r = VxSIIGCol::Enviar_SII(peticion, 0);

  // On success the call returns the path of the saved response.
  EXPECT_EQ(r, carpeta + "Respuesta_" + kNombrePeticion);
  auto recibidas = servidor->Recibidas();
  ASSERT_EQ(recibidas.size(), 1u);
  EXPECT_EQ(recibidas[0].ruta, "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP");
  // The request goes out as plain "text/xml", with no charset, even though the reply carries one.
  EXPECT_EQ(recibidas[0].tipoContenido, "text/xml");
  EXPECT_EQ(recibidas[0].cuerpo, kCuerpoEsperado);  // empieza por "<?xml", sin marca, sin CR LF, UTF-8 intacto
  // nombreCliente is the CN of the certificate the client presented in the TLS handshake.
  EXPECT_EQ(recibidas[0].nombreCliente, kNombreEmpresa);
  EXPECT_EQ(prueba::LeerFichero(r), kBom + kRespuesta);
  EXPECT_TRUE(ui->cajas.empty());
  // A clean send leaves no box and no log record.
  EXPECT_TRUE(Registros().empty());
}

// No box is registered, so an HTTP 500 carrying a SOAP fault must be saved and returned like a
// normal response.
TEST_F(EnvioPrueba, UnFalloSoapConHttp500TambienEsLaRespuesta) {
  const std::string fallo =
      "<env:Envelope><env:Body><env:Fault><faultcode>env:Client</faultcode><faultstring>Codigo[4102].El XML no "
      "cumple el esquema</faultstring></env:Fault></env:Body></env:Envelope>";
  servidor->Responder(500, fallo);
  std::string r = VxSIIGCol::Enviar_SII(peticion, 0);
  ASSERT_EQ(r, carpeta + "Respuesta_" + kNombrePeticion);
  EXPECT_EQ(prueba::LeerFichero(r), kBom + fallo);
}

// A body made only of spaces counts as no response: nothing is returned and no file is written,
// although the request did reach the server once.
TEST_F(EnvioPrueba, UnaRespuestaEnBlancoNoDejaFichero) {
  servidor->Responder(200, "     ");
  EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, 0), "");
  EXPECT_FALSE(rutas::Existe(carpeta + "Respuesta_" + kNombrePeticion));
  EXPECT_EQ(servidor->Recibidas().size(), 1u);
}

// Reenviar la misma petición guarda la respuesta nueva con otro nombre y devuelve esa ruta; la
// anterior no se toca.
TEST_F(EnvioPrueba, ReenviarNoDevuelveLaRespuestaAnterior) {
  // Each Responder replaces the previous canned reply, so the three sends get three different
  // bodies.
  servidor->Responder(200, "<r>primera</r>");
  std::string primera = VxSIIGCol::Enviar_SII(peticion, 0);
  servidor->Responder(200, "<r>segunda</r>");
  std::string segunda = VxSIIGCol::Enviar_SII(peticion, 0);
  servidor->Responder(200, "<r>tercera</r>");
  std::string tercera = VxSIIGCol::Enviar_SII(peticion, 0);

  EXPECT_EQ(primera, carpeta + "Respuesta_B00000000_Emitidas_A0_050326140709.xml");
  // The second save gets "_2" before the extension because the first file still exists.
  EXPECT_EQ(segunda, carpeta + "Respuesta_B00000000_Emitidas_A0_050326140709_2.xml");
  EXPECT_EQ(tercera, carpeta + "Respuesta_B00000000_Emitidas_A0_050326140709_3.xml");
  EXPECT_EQ(prueba::LeerFichero(primera), kBom + "<r>primera</r>");
  EXPECT_EQ(prueba::LeerFichero(segunda), kBom + "<r>segunda</r>");
  EXPECT_EQ(prueba::LeerFichero(tercera), kBom + "<r>tercera</r>");
  EXPECT_EQ(servidor->Recibidas().size(), 3u);
  EXPECT_TRUE(ui->cajas.empty());
}

// Una ruta que no nombra un fichero es un error: no se crea el fichero ni se envía nada.
TEST_F(EnvioPrueba, UnaRutaSinFicheroEsUnErrorYNoSeEnviaNada) {
  // Exactly one box is expected: the path check fails before any connection is tried.
  EsperarFallos(1);
  std::string falta = carpeta + "NoExiste.xml";
  EXPECT_EQ(VxSIIGCol::Enviar_SII(falta, 0), "");
  EXPECT_FALSE(rutas::Existe(falta));
  EXPECT_TRUE(servidor->Recibidas().empty());
  ASSERT_EQ(ui->cajas.size(), 1u);
  // The box starts with the error number 53 and its message, then the common footer.
  EXPECT_EQ(ui->cajas[0].texto, "53 No se ha encontrado el archivo" + kPieCaja);
  auto registros = Registros();
  ASSERT_EQ(registros.size(), 1u);
  EXPECT_EQ(registros[0]["location"]["line"], 2);
  EXPECT_EQ(registros[0]["context"]["safe_state"],
            "tipo_envio=0; es_consulta=False; es_anulado=False; xml_disponible=True; payload_bytes=0; "
            "endpoint_disponible=False");
}

TEST_F(EnvioPrueba, SinRutaNoHaceNadaNiEnDiagnostico) {
  UtilidadesHost().SaveSetting("ModoComprobacionSII", "1", "", "");
  EXPECT_EQ(VxSIIGCol::Enviar_SII("", 0), "");
  EXPECT_EQ(VxSIIGCol::M_Enviar_Xml("   ", 0, true, false), "");
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_TRUE(servidor->Recibidas().empty());
  EXPECT_TRUE(Registros().empty());
}

// Lo que se sabe de los datos, una vez: tras la conexión hecha y sin respuesta a tiempo, la Agencia
// puede tenerlos y ninguna otra caja dice que no se enviaron; sin conexión, no se enviaron. El
// motivo queda para quien envía.
TEST_F(EnvioPrueba, SinRespuestaUnaCajaConLoQueSeSabeYElMotivoParaQuienEnvia) {
  // A 1-second reply limit against a handler that sleeps 2500 ms makes the read time out after the
  // request has already been sent.
  UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteSegundosRespuesta, "1", VxSIIGCol::kSeccionTransporte,
                               VxSIIGCol::kProgramaAjustes);
  servidor->Responder([](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    res.set_content("<r/>", "text/xml");
  });
  // Only one box is expected, and it must say the data may have been received.
  ui->EsperarCaja(ui::vbOK, "no se sabe si recibió los datos");
  EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, 0), "");
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_EQ(ui->cajas[0].texto.find("No se han enviado los datos"), std::string::npos) << ui->cajas[0].texto;
  // The connection was made and the request left, so the last send is not marked as having stayed
  // unsent.
  EXPECT_FALSE(VxSIIGCol::UltimoEnvioSinSalir());
  // rfind(prefix, 0) == 0 checks that the reason starts with the timeout text followed by the
  // network error number for kTiempoAgotado.
  EXPECT_EQ(VxSIIGCol::TomarFalloEnvio().rfind("no llegó la respuesta de la Agencia, que puede haber recibido los datos (" +
                                               std::to_string(red::NumeroErrorRed(red::kTiempoAgotado)),
                                           0),
            0u);
  // TomarFalloEnvio clears the stored reason, so a second call returns "".
  EXPECT_EQ(VxSIIGCol::TomarFalloEnvio(), "");  // quien lo toma se lo queda

  // Servidor caído: los datos no salieron.
  VxSIIGCol::Estado().Urls[3] = "https://127.0.0.1:" + std::to_string(prueba::PuertoCerrado()) + "/sii";
  // With nothing listening, both the send step and the read step show a box.
  EsperarFallos(2);
  EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, 3), "");
  EXPECT_TRUE(VxSIIGCol::UltimoEnvioSinSalir());
  EXPECT_EQ(VxSIIGCol::TomarFalloEnvio().rfind("no se enviaron los datos (", 0), 0u);
}

// Servidor caído: falla el envío y, sin respuesta, su lectura; un registro y una caja por paso.
TEST_F(EnvioPrueba, ServidorCaidoDosRegistrosYDosCajas) {
  // Nothing listens on PuertoCerrado(), so the connection itself fails.
  VxSIIGCol::Estado().Urls[3] = "https://127.0.0.1:" + std::to_string(prueba::PuertoCerrado()) + "/sii";
  EsperarFallos(2);
  EXPECT_EQ(VxSIIGCol::M_Enviar_Xml(peticion, 3, true, false), "");

  auto registros = Registros();
  ASSERT_EQ(registros.size(), 2u);
  // payload_bytes is the size of the cleaned body, counted in UTF-8 bytes. endpoint_disponible is
  // True because entry 3 holds an allowed https address.
  const std::string contexto = "tipo_envio=3; es_consulta=True; es_anulado=False; xml_disponible=True; payload_bytes=" +
                               std::to_string(kCuerpoEsperado.size()) + "; endpoint_disponible=True";
  // Steps 9 and 10 are the send and the read. Both are logged under the step "send-http-request",
  // each with its own code.
  const int lineas[] = {9, 10};
  const long codigos[] = {-2147012867, -2147483638};
  for (size_t i = 0; i < 2; ++i) {
    const auto& j = registros[i];
    EXPECT_EQ(j["event_code"], "sii.transport.send.failed");
    EXPECT_EQ(j["category"], "sii.transport");
    EXPECT_EQ(j["location"]["component"], "ModuloCer");
    EXPECT_EQ(j["location"]["operation"], "M_Enviar_Xml");
    EXPECT_EQ(j["location"]["line"], lineas[i]);
    EXPECT_EQ(j["operation"]["step"], "send-http-request");
    EXPECT_EQ(j["error"]["code"], codigos[i]);
    EXPECT_EQ(j["context"]["safe_state"], contexto);
    // point joins component, operation and line: "ModuloCer.M_Enviar_Xml:9" for the first record.
    EXPECT_EQ(j["context"]["point"], "ModuloCer.M_Enviar_Xml:" + std::to_string(lineas[i]));
  }
  ASSERT_EQ(ui->cajas.size(), 2u);
  for (const auto& c : ui->cajas) {
    EXPECT_EQ(c.titulo, "Conexión SII");
    EXPECT_EQ(c.icono, ui::vbCritical);
    EXPECT_EQ(c.botones, ui::vbOKOnly);
  }
  // The first box starts with its code and message, followed by a bracketed detail that is not
  // compared, and it must still end with the footer.
  EXPECT_EQ(ui->cajas[0].texto.rfind("-2147012867 No se puede establecer una conexión con el servidor (", 0), 0u);
  EXPECT_TRUE(ui->cajas[0].texto.ends_with(kPieCaja));
  EXPECT_EQ(ui->cajas[1].texto,
            "-2147483638 Los datos necesarios para completar esta operación todavía no están disponibles." + kPieCaja);

  // En una ejecución desatendida las mismas cajas se anotan sin esperar a nadie.
  auto desatendida = std::make_shared<ui::UiDesatendida>();
  // The unattended UI takes over for the next call. ui->cajas still holds only the two boxes from
  // the attended call.
  ui::EstablecerUi(desatendida);
  EXPECT_EQ(VxSIIGCol::M_Enviar_Xml(peticion, 3, false, true), "");
  ASSERT_EQ(desatendida->Anotaciones().size(), 2u);
  // An annotation is the box title, ": ", then the same text the attended box showed.
  EXPECT_EQ(desatendida->Anotaciones()[1], "Conexión SII: " + ui->cajas[1].texto);
  // Two calls with two failing steps each give four records.
  EXPECT_EQ(Registros().size(), 4u);
  // The fourth record comes from the call made with false, true, so es_anulado is True there.
  EXPECT_NE(Registros()[3]["context"]["safe_state"].get<std::string>().find("es_anulado=True"), std::string::npos);
}

// "Sin Certificado" (en cualquier mezcla de mayúsculas) o en blanco: no se presenta certificado y
// el servidor, que lo exige, corta la conexión.
TEST_F(EnvioPrueba, SinCertificadoElServidorLoRechaza) {
  // Any mix of upper and lower case, or a blank name, means no certificate is presented.
  for (const char* activo : {"sin certificado", "SIN CERTIFICADO", "   "}) {
    VxSIIGCol::EstablecerCertificadoActivo(activo);
    // Each attempt fails at steps 9 and 10, so two boxes per pass and six records in all.
    EsperarFallos(2);
    EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, 0), "") << activo;
  }
  // The server demands a client certificate, so no request ever reaches its handler.
  EXPECT_TRUE(servidor->Recibidas().empty());
  EXPECT_EQ(Lineas(), (std::vector<int>{9, 10, 9, 10, 9, 10}));
  EXPECT_FALSE(rutas::Existe(carpeta + "Respuesta_" + kNombrePeticion));
}

TEST_F(EnvioPrueba, UnServidorConCertificadoNoFiableSeRechaza) {
  // This authority is not the one in certs/ca.pem, so a certificate it issues cannot be verified
  // by the client.
  pkipruebas::AutoridadPruebas ajena("Autoridad ajena");
  pkipruebas::DatosCertificado d;
  d.cn = "localhost";
  d.servidor = true;
  prueba::ServidorHttps impostor(ajena.Emitir(d), nullptr);
  impostor.Responder(200, "<r>no debe leerse</r>");
  VxSIIGCol::Estado().Urls[1] = impostor.Url("/sii");
  EsperarFallos(2);
  EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, 1), "");
  EXPECT_TRUE(impostor.Recibidas().empty());
  auto registros = Registros();
  ASSERT_EQ(registros.size(), 2u);
  // The failure is logged at step 9, the send, before any body is read.
  EXPECT_EQ(registros[0]["error"]["code"], -2147012851);
  EXPECT_EQ(registros[0]["location"]["line"], 9);
}

// Direcciones que no se usan: fuera de la tabla, vacías, sin https o de un servidor no permitido.
// Fallan la apertura y, tras ella, la cabecera, el envío y la lectura; nada llega al servidor.
TEST_F(EnvioPrueba, DireccionesNoPermitidasNoSeUsan) {
  // For each case: the table index, the address stored there, and the step lines that must be
  // logged in order.
  struct Caso {
    int16_t indice;
    std::string url;
    std::vector<int> lineas;
  } casos[] = {
      {4, "http://127.0.0.1:" + std::to_string(servidor->Puerto()) + "/sii", {6, 7, 9, 10}},
      {4, "https://www1.agenciatributaria.gob.es.ejemplo.com/sii", {6, 7, 9, 10}},
      {4, "https://localhost:" + std::to_string(servidor->Puerto()) + "/sii", {6, 7, 9, 10}},
      {5, "", {6, 7, 9, 10}},
      {11, "", {3, 6, 7, 9, 10}},
      {-1, "", {3, 6, 7, 9, 10}},
  };
  for (const auto& c : casos) {
    // Only indices 0 to 10 are written. For 11 and -1 nothing is written, and those cases log an
    // extra step 3 before the others.
    if (c.indice >= 0 && c.indice <= 10) VxSIIGCol::Estado().Urls[static_cast<size_t>(c.indice)] = c.url;
    EsperarFallos(static_cast<int>(c.lineas.size()));
    // Records from earlier cases stay in the file, so only those written after this count are
    // compared.
    size_t antes = Registros().size();
    EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, c.indice), "") << c.url;
    auto registros = Registros();
    std::vector<int> lineas;
    for (size_t i = antes; i < registros.size(); ++i) lineas.push_back(registros[i]["location"]["line"].get<int>());
    EXPECT_EQ(lineas, c.lineas) << c.url;
    if (!c.url.empty()) {
      EXPECT_NE(registros[antes]["message"].get<std::string>().find("Dirección de envío no permitida"), std::string::npos);
    }
  }
  EXPECT_TRUE(servidor->Recibidas().empty());
}

TEST_F(EnvioPrueba, UnaContrasenaQueNoAbreElCertificadoEsAccesoDenegado) {
  // Each ".clave" file is replaced with "equivocada" encrypted under that file's key context, so
  // the stored password no longer opens the certificate.
  for (const auto& e : std::filesystem::directory_iterator(Home().Unir("certs/My")))
    if (e.path().extension() == ".clave") prueba::EscribirFichero(e.path().string(), secretos::Cifrar("equivocada", certificados::ContextoClave(e.path().string())));
  EsperarFallos(2);
  EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, 0), "");
  ASSERT_EQ(ui->cajas.size(), 2u);
  // This box has its own footer rather than kPieCaja, and is compared character for character,
  // spelling included.
  EXPECT_EQ(ui->cajas[0].texto,
            "-2147024891 Acceso denegado.\r\nEsto podría ser resultado de  cancelar la contraseña del certificado "
            "digital o de dengarle acceso al programa a dicho certificado. No se han enviado los datos.\r\n\r\n"
            "Por favor intente reenviar el fichero.");
  EXPECT_TRUE(servidor->Recibidas().empty());
  // The wrong password must not appear anywhere in any record.
  for (const auto& j : Registros()) EXPECT_EQ(j.dump().find("equivocada"), std::string::npos);
}

TEST_F(EnvioPrueba, UnNombreSinCertificadoEnElAlmacenEsUnFallo) {
  // No store certificate has this CN, so nothing is presented and steps 9 and 10 fail.
  VxSIIGCol::EstablecerCertificadoActivo("OTRA EMPRESA SA");
  EsperarFallos(2);
  EXPECT_EQ(VxSIIGCol::Enviar_SII(peticion, 0), "");
  EXPECT_EQ(Lineas(), (std::vector<int>{9, 10}));
  EXPECT_TRUE(servidor->Recibidas().empty());
}

// The store now holds the SetUp certificate plus two of the same name that expire in 30 and 700
// days. 700 × 86400 gives 60,480,000 seconds past now.
TEST_F(EnvioPrueba, ConDosCertificadosDelMismoNombreSePresentaElQueCaducaElUltimo) {
  const time_t ahora = time(nullptr);
  pkipruebas::DatosCertificado d;
  d.cn = kNombreEmpresa;
  d.hasta = ahora + 30L * 86400;
  ImportarCliente(d);
  d.hasta = ahora + 700L * 86400;
  ImportarCliente(d);
  servidor->Responder(200, "<r/>");
  ASSERT_NE(VxSIIGCol::Enviar_SII(peticion, 0), "");
  auto recibidas = servidor->Recibidas();
  ASSERT_EQ(recibidas.size(), 1u);
  // caducidadCliente is the expiry of the presented certificate, so only the 700-day one passes.
  EXPECT_EQ(recibidas[0].caducidadCliente, vb::FechaLocal(ahora + 700L * 86400));
}

TEST_F(EnvioPrueba, ModoDeDiagnosticoMuestraCadaPaso) {
  UtilidadesHost().SaveSetting("ModoComprobacionSII", "1", "", "");
  servidor->Responder(200, "<r>bien</r>");
  const std::string url = VxSIIGCol::Estado().Urls[0];
  // One box per step in this order. "Certificado:" has no space before the name.
  const std::vector<std::string> esperadas = {"error 0", "Contenido fichero: " + kCuerpoEsperado, "Url: " + url,
                                              "Certificado:" + kNombreEmpresa, "se envia", "Responde",
                                              "respuesta: <r>bien</r>"};
  // Each box is registered before the send, in the order the steps show them.
  for (const auto& t : esperadas) ui->EsperarCaja(ui::vbOK, t);
  ASSERT_NE(VxSIIGCol::Enviar_SII(peticion, 0), "");
  std::vector<std::string> textos;
  for (const auto& c : ui->cajas) {
    textos.push_back(c.texto);
    EXPECT_EQ(c.titulo, "VxSIIGCol");
  }
  EXPECT_EQ(textos, esperadas);
}

}  // namespace

// La caja de un envío fallido dice lo que se sabe: nunca pide reenviar a mano lo que la Agencia ya
// puede tener (tiempo agotado o conexión cortada tras salir la petición) o ya tiene (respondió).
TEST(TextoCajaConexion, NuncaPideReenviarLoQueLaAgenciaPuedeTener) {
  // conexionCompleta defaults to true. Only the first two cases set it false, to mean the TLS
  // handshake never finished.
  struct Caso {
    long numero;
    bool respondida;
    const char* dice;
    bool conexionCompleta = true;
  } casos[] = {
      // Sin conexión completa (el saludo TLS no acabó) nada salió, sea cual sea el fallo.
      {red::NumeroErrorRed(red::kTiempoAgotado), false, "No se han enviado los datos", false},
      {red::NumeroErrorRed(red::kConexionCortada), false, "No se han enviado los datos", false},
      {red::NumeroErrorRed(red::kTiempoAgotado), false, "no se sabe si recibió los datos"},
      {red::NumeroErrorRed(red::kConexionCortada), false, "no se sabe si recibió los datos"},
      {75, true, "los datos están enviados"},
      {red::NumeroErrorRed(red::kTiempoAgotado), true, "los datos están enviados"},
      // Sin conexión la petición no salió: reenviarla es lo que toca.
      {red::NumeroErrorRed(red::kSinConexion), false, "No se han enviado los datos"},
  };
  for (const Caso& c : casos) {
    // Arguments in order: error number, message, whether a response arrived, and whether the
    // connection completed.
    const std::string texto = VxSIIGCol::TextoCajaConexion(c.numero, "Fallo", c.respondida, c.conexionCompleta);
    EXPECT_NE(texto.find(c.dice), std::string::npos) << c.numero << " " << texto;
    // No-connection errors and incomplete handshakes may ask for a resend. Every other case must
    // not.
    if (c.numero != red::NumeroErrorRed(red::kSinConexion) && c.conexionCompleta)
      EXPECT_EQ(texto.find("reenviar el fichero"), std::string::npos) << c.numero << " " << texto;
  }
}
