// Pruebas de extremo a extremo del simulador: HTTPS real en 127.0.0.1 con libcurl como cliente,
// certificados de la PKI de pruebas (en PKCS#12), veredictos por registro y cada modo de fallo.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <memory>

#include "PkiPruebas.h"
#include "SimuladorAgencia.h"
#include "support/AgenciaPrueba.h"
#include "support/Entorno.h"
#include "support/MensajesPrueba.h"

using namespace agencia;
using namespace pkipruebas;
using namespace mensajes;

namespace {

// Password of the PKCS#12 files. It is used to build the suite's PKI (AgenciaEnMarcha,
// CrearPkiPruebas) and is handed to libcurl as CURLOPT_KEYPASSWD, so the same value must serve
// both or the client certificate cannot be loaded.
const char* kContrasena = "clave-de-pruebas";

// Result of one exchange: resultado is libcurl's transport outcome, and estado stays 0 when no
// HTTP response arrives (TLS rejection, dropped connection), which the tests check directly.
struct RespuestaHttp {
  CURLcode resultado = CURLE_OK;
  long estado = 0;
  std::string cuerpo;
};

// libcurl write callback that appends each received chunk to the std::string given as
// CURLOPT_WRITEDATA. Returning any count other than tam * n would make libcurl abort the transfer
// with a write error.
size_t Acumular(char* datos, size_t tam, size_t n, void* destino) {
  static_cast<std::string*>(destino)->append(datos, tam * n);
  return tam * n;
}

// Per-request options: cabeceras are extra "Name: value" lines, limiteMs is the total transfer
// timeout, and any metodo other than "POST" sends no body, so libcurl issues a GET.
struct Peticion {
  std::string metodo = "POST";
  std::vector<std::string> cabeceras;
  long limiteMs = 10000;
};

// POST (o GET) con TLS verificado contra la CA de pruebas; `cliente` nulo: sin certificado.
RespuestaHttp Enviar(const std::string& url, const std::string& cuerpo, const PkiPruebas& pki,
                     const CertificadoCliente* cliente, const Peticion& p = {}) {
  // The unique_ptr deleter releases the easy handle on every path out of the function.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  RespuestaHttp r;
  // Content-Type is always the first header; the caller's extra headers follow it.
  curl_slist* lista = curl_slist_append(nullptr, "Content-Type: text/xml");
  for (const std::string& c : p.cabeceras) lista = curl_slist_append(lista, c.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  // Stops libcurl from using signals to enforce timeouts.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  // The server certificate is checked only against the test CA, so the simulator must present a
  // certificate issued by that PKI.
  curl_easy_setopt(curl.get(), CURLOPT_CAINFO, pki.caCertPem.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
  // With a client, its PKCS#12 file is decrypted with kContrasena; with nullptr the handshake
  // carries no client certificate at all.
  if (cliente) {
    curl_easy_setopt(curl.get(), CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt(curl.get(), CURLOPT_SSLCERT, cliente->pkcs12.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_KEYPASSWD, kContrasena);
  }
  if (p.metodo == "POST") {
    // CURLOPT_POSTFIELDS does not copy the data, so cuerpo must stay alive until curl_easy_perform
    // returns. The explicit size avoids measuring the body with strlen.
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, cuerpo.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(cuerpo.size()));
  }
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, lista);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, p.limiteMs);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, Acumular);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &r.cuerpo);
  r.resultado = curl_easy_perform(curl.get());
  // If no HTTP response was received, the response code reads as 0.
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &r.estado);
  // The header list is freed only after the transfer, because libcurl reads it during
  // curl_easy_perform.
  curl_slist_free_all(lista);
  return r;
}

// One running agency (PKI plus simulator) is shared by the whole suite, and pki_ and simulador_
// point into it until TearDownTestSuite deletes it. The stored invoices persist between tests, so
// each test uses its own series numbers.
class Simulador : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    agencia_ = new prueba::AgenciaEnMarcha(kContrasena);
    pki_ = &agencia_->pki;
    simulador_ = &agencia_->simulador;
  }
  static void TearDownTestSuite() {
    delete agencia_;
    agencia_ = nullptr;
  }
  void SetUp() override {
    // Each test starts with no programmed failure and a 30 s slow delay, because tests change both
    // and the values would otherwise leak into the next test.
    simulador_->ProgramarFallo({});
    simulador_->CambiarRetardoLento(std::chrono::milliseconds(30000));
  }

  static std::string Url(Regimen r, CodigoServicio s) { return simulador_->UrlBase() + RutaServicio(r, s); }
  // Posts an AEAT issued-invoices (FE) message holding one invoice, with the given client
  // certificate or none.
  static RespuestaHttp Emitir(const Factura& f, const CertificadoCliente* cliente, const Peticion& p = {}) {
    return Enviar(Url(Regimen::Aeat, CodigoServicio::FE), Emitidas(Regimen::Aeat, {f}), *pki_, cliente, p);
  }
  static Factura Nueva(const std::string& numero) {
    Factura f;
    f.numSerie = numero;
    return f;
  }

  static prueba::AgenciaEnMarcha* agencia_;
  static PkiPruebas* pki_;
  static SimuladorAgencia* simulador_;
};
prueba::AgenciaEnMarcha* Simulador::agencia_ = nullptr;
PkiPruebas* Simulador::pki_ = nullptr;
SimuladorAgencia* Simulador::simulador_ = nullptr;

}  // namespace

// The first submission is stored and gets a 16-character CSV. Repeating the same number is
// rejected per record with code 3000, while HTTP still answers 200.
TEST_F(Simulador, UnaEmitidaValidaEsCorrectaConCsvYRepetidaEsDuplicada) {
  RespuestaHttp r = Emitir(Nueva("E2E-1"), &pki_->valido);
  ASSERT_EQ(r.resultado, CURLE_OK) << curl_easy_strerror(r.resultado);
  EXPECT_EQ(r.estado, 200);
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "siiR:EstadoRegistro"), "Correcto");
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "siiR:CSV").size(), 16u);
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "sii:TimestampPresentacion").size(), 19u);
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "sii:NIFPresentador"), kTitular);  // el serialNumber del certificado
  EXPECT_TRUE(simulador_->Validador().ValidarTexto(Regimen::Aeat, Esquema::RespuestaSuministro, r.cuerpo).empty());

  RespuestaHttp otra = Emitir(Nueva("E2E-1"), &pki_->valido);
  EXPECT_EQ(otra.estado, 200);
  EXPECT_EQ(ValorEtiqueta(otra.cuerpo, "siiR:EstadoRegistro"), "Incorrecto");
  EXPECT_EQ(ValorEtiqueta(otra.cuerpo, "siiR:CodigoErrorRegistro"), "3000");
  EXPECT_EQ(ValorEtiqueta(otra.cuerpo, "siiR:DescripcionErrorRegistro"), "Factura duplicada");

  // Lo presentado queda en el fichero SQLite del simulador.
  // (Las otras pruebas de la serie presentan también: se busca la factura por su número.)
  std::string csv;
  // Records are filtered by regime, book and holder; the loop then picks this test's invoice, and
  // csv stays empty if it was not stored.
  for (const auto& reg : simulador_->Almacen().Registros("aeat", "FacturasEmitidas", kTitular))
    if (reg.numSerie == "E2E-1") csv = reg.csv;
  EXPECT_EQ(csv, ValorEtiqueta(r.cuerpo, "siiR:CSV"));
}

TEST_F(Simulador, UnaEmitidaDeIgicVaPorLaRutaDeLaAtcConSusPrefijos) {
  // Goes to the ATC route with a certificate that expires today, which must still be accepted. The
  // response uses ns4 prefixes instead of siiR.
  RespuestaHttp r = Enviar(Url(Regimen::Atc, CodigoServicio::FE), Emitidas(Regimen::Atc, {Nueva("IGIC-1")}), *pki_,
                           &pki_->caducaHoy);
  ASSERT_EQ(r.resultado, CURLE_OK) << curl_easy_strerror(r.resultado);
  EXPECT_EQ(r.estado, 200);
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "ns4:EstadoRegistro"), "Correcto");
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "NumSerieFacturaEmisor"), "IGIC-1");
  EXPECT_TRUE(simulador_->Validador().ValidarTexto(Regimen::Atc, Esquema::RespuestaSuministro, r.cuerpo).empty());
}

TEST_F(Simulador, UnaPeticionNoValidaEsUnaFaltaSoapConHttp500) {
  std::string mensaje = Emitidas(Regimen::Aeat, {Nueva("MAL-1")});
  // The replaced span of 20 characters is exactly the length of the searched literal, so only the
  // value F1 becomes Z9. The message turns schema-invalid, which yields a SOAP fault: HTTP 500,
  // env:Client, and a faultstring starting with Codigo[4102] (rfind at position 0 is a starts-with
  // test).
  mensaje.replace(mensaje.find("<sii:TipoFactura>F1<"), 20, "<sii:TipoFactura>Z9<");
  RespuestaHttp r = Enviar(Url(Regimen::Aeat, CodigoServicio::FE), mensaje, *pki_, &pki_->valido);
  EXPECT_EQ(r.estado, 500);
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "faultcode"), "env:Client");
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "faultstring").rfind("Codigo[4102]", 0), 0u) << r.cuerpo;
}

TEST_F(Simulador, SoloAtiendeAClientesConCertificadoVigenteDeLaCa) {
  // Requests rejected during the TLS handshake must not reach the simulator, so the counter must
  // end unchanged.
  const int antes = simulador_->PeticionesAtendidas();
  const struct {
    const char* nombre;
    const CertificadoCliente* cliente;
  } rechazados[] = {{"sin certificado", nullptr}, {"caducado", &pki_->caducado}, {"aún no válido", &pki_->pendiente}};
  for (const auto& c : rechazados) {
    RespuestaHttp r = Emitir(Nueva("RECHAZO-1"), c.cliente);
    EXPECT_NE(r.resultado, CURLE_OK) << c.nombre;
    // Status 0 means the rejection happened before any HTTP exchange.
    EXPECT_EQ(r.estado, 0) << c.nombre;
  }
  // Un certificado de otra CA tampoco pasa.
  prueba::CarpetaTemporal otra;
  OpcionesPki o;
  o.contrasenaPkcs12 = kContrasena;
  // A separate PKI in a temporary folder has its own CA, so its "valido" certificate is not one
  // the simulator trusts.
  PkiPruebas ajena = CrearPkiPruebas(otra.Unir("pki"), o);
  EXPECT_NE(Emitir(Nueva("RECHAZO-1"), &ajena.valido).resultado, CURLE_OK);
  EXPECT_EQ(simulador_->PeticionesAtendidas(), antes);
}

TEST_F(Simulador, CadaModoDeFalloPorCabecera) {
  struct Caso {
    const char* modo;
    long estado;
    const char* contiene;  // en el cuerpo ("" : cuerpo vacío)
    bool conexionCaida;
  };
  // "drop" closes the connection without answering. The other modes return the listed status, and
  // the body contains the given text or, for "", is empty.
  const Caso casos[] = {
      {"soap", 500, "<faultcode>soap:Server</faultcode><faultstring>Error interno (obtiene NIF)</faultstring>", false},
      {"html", 503, "<html>", false},
      {"empty", 200, "", false},
      {"drop", 0, "", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modo);
    Peticion p;
    // The failure header applies only to this request.
    p.cabeceras = {std::string(kCabeceraFallo) + ": " + c.modo};
    // Each number gets the "FALLO-" prefix, so the check after the loop can find any of them that
    // were stored.
    RespuestaHttp r = Emitir(Nueva(std::string("FALLO-") + c.modo), &pki_->valido, p);
    if (c.conexionCaida) {
      EXPECT_NE(r.resultado, CURLE_OK);
      EXPECT_TRUE(r.cuerpo.empty());
      continue;
    }
    ASSERT_EQ(r.resultado, CURLE_OK) << curl_easy_strerror(r.resultado);
    EXPECT_EQ(r.estado, c.estado);
    if (*c.contiene) {
      EXPECT_NE(r.cuerpo.find(c.contiene), std::string::npos) << r.cuerpo;
    } else {
      EXPECT_TRUE(r.cuerpo.empty()) << r.cuerpo;
    }
  }
  // Nada de lo anterior llegó a presentarse.
  for (const auto& reg : simulador_->Almacen().Registros("aeat", "FacturasEmitidas", kTitular))
    EXPECT_NE(reg.numSerie.rfind("FALLO-", 0), 0u) << reg.numSerie;

  // El texto y el código de la falta se pueden elegir.
  Peticion p;
  // Extra headers choose the fault text and faultcode for the soap mode.
  p.cabeceras = {std::string(kCabeceraFallo) + ": soap", "X-Vxsii-Fallo-Texto: Remote host closed connection during handshake",
                 "X-Vxsii-Fallo-Codigo: env:Server"};
  RespuestaHttp r = Emitir(Nueva("FALLO-texto"), &pki_->valido, p);
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "faultstring"), "Remote host closed connection during handshake");
  EXPECT_EQ(ValorEtiqueta(r.cuerpo, "faultcode"), "env:Server");
}

// In slow mode the server waits for the delay set in SetUp (30 s). A 300 ms client limit must
// therefore end in CURLE_OPERATION_TIMEDOUT.
TEST_F(Simulador, LaRespuestaLentaAgotaElPlazoDelClienteYLaBreveLlega) {
  Peticion p;
  p.cabeceras = {std::string(kCabeceraFallo) + ": slow"};
  p.limiteMs = 300;
  RespuestaHttp r = Emitir(Nueva("LENTA-1"), &pki_->valido, p);  // el servidor espera 30 s
  EXPECT_EQ(r.resultado, CURLE_OPERATION_TIMEDOUT);

  // With the delay cut to 20 ms, the same slow header lets the answer arrive within the 10 s
  // limit.
  simulador_->CambiarRetardoLento(std::chrono::milliseconds(20));
  p.limiteMs = 10000;
  RespuestaHttp breve = Emitir(Nueva("LENTA-2"), &pki_->valido, p);
  EXPECT_EQ(breve.estado, 200);
  EXPECT_EQ(ValorEtiqueta(breve.cuerpo, "siiR:EstadoRegistro"), "Correcto");
}

TEST_F(Simulador, ElPuntoDeControlProgramaFallosParaLasSiguientesPeticiones) {
  const std::string control = simulador_->UrlBase() + kRutaControlFallo;
  // The control point is called with an empty body. With modo=html and veces=2, the next two
  // requests get 503 and the third is served normally.
  RespuestaHttp c = Enviar(control + "?modo=html&veces=2", "", *pki_, &pki_->valido);
  ASSERT_EQ(c.estado, 200) << c.cuerpo;
  EXPECT_EQ(Emitir(Nueva("CTL-1"), &pki_->valido).estado, 503);
  EXPECT_EQ(Emitir(Nueva("CTL-1"), &pki_->valido).estado, 503);
  EXPECT_EQ(Emitir(Nueva("CTL-1"), &pki_->valido).estado, 200);  // gastadas las dos

  // Without veces the programmed fault lasts until it is changed. The text arrives URL-encoded and
  // comes back decoded in faultstring.
  Enviar(control + "?modo=soap&texto=DB2%20NO%20disponible", "", *pki_, &pki_->valido);
  RespuestaHttp f = Emitir(Nueva("CTL-2"), &pki_->valido);
  EXPECT_EQ(f.estado, 500);
  EXPECT_EQ(ValorEtiqueta(f.cuerpo, "faultstring"), "DB2 NO disponible");
  EXPECT_EQ(Emitir(Nueva("CTL-2"), &pki_->valido).estado, 500);  // veces 0: hasta que se cambie
  // La cabecera de la petición manda sobre lo programado.
  Peticion p;
  // A "none" header wins over the programmed fault for this request only. The control call with
  // modo=none then clears it for later requests.
  p.cabeceras = {std::string(kCabeceraFallo) + ": none"};
  EXPECT_EQ(Emitir(Nueva("CTL-2"), &pki_->valido, p).estado, 200);
  Enviar(control + "?modo=none", "", *pki_, &pki_->valido);
  EXPECT_EQ(ValorEtiqueta(Emitir(Nueva("CTL-3"), &pki_->valido).cuerpo, "siiR:EstadoRegistro"), "Correcto");

  // An unknown mode is answered with 400.
  EXPECT_EQ(Enviar(control + "?modo=nada", "", *pki_, &pki_->valido).estado, 400);
}

TEST_F(Simulador, RutasDesconocidasYMetodosNoAdmitidos) {
  // An unknown path gives 404. A GET on a valid service path gives 405.
  EXPECT_EQ(Enviar(simulador_->UrlBase() + "/wlpl/otra", "<a/>", *pki_, &pki_->valido).estado, 404);
  Peticion get;
  get.metodo = "GET";
  EXPECT_EQ(Enviar(Url(Regimen::Aeat, CodigoServicio::FE), "", *pki_, &pki_->valido, get).estado, 405);
}

// This test builds its own PKI and simulator. The Vacio failure set in the startup config is not
// used up after one request: both received-invoice (FR) posts get 200 with an empty body.
TEST(SimuladorArranque, ElFalloDeArranqueYSoloLoopback) {
  prueba::CarpetaTemporal carpeta;
  OpcionesPki o;
  o.contrasenaPkcs12 = kContrasena;
  PkiPruebas pki = CrearPkiPruebas(carpeta.Unir("pki"), o);
  ConfigSimulador c = prueba::ConfigSimulador(pki, "");
  c.fallo.modo = ModoFallo::Vacio;
  {
    SimuladorAgencia s(c);
    s.Iniciar();
    for (int i = 0; i < 2; ++i) {
      RespuestaHttp r = Enviar(s.UrlBase() + RutaServicio(Regimen::Aeat, CodigoServicio::FR),
                               Recibidas(Regimen::Aeat, {Factura{}}), pki, &pki.valido);
      EXPECT_EQ(r.estado, 200);
      EXPECT_TRUE(r.cuerpo.empty());
    }
  }
  // Iniciar must throw runtime_error when the host is not loopback and when the client CA file
  // does not exist. Each simulator is a temporary destroyed after its check.
  c.host = "0.0.0.0";
  EXPECT_THROW(SimuladorAgencia(c).Iniciar(), std::runtime_error);
  c.host = "127.0.0.1";
  c.caClientes = carpeta.Unir("no-existe.pem");
  EXPECT_THROW(SimuladorAgencia(c).Iniciar(), std::runtime_error);
}
