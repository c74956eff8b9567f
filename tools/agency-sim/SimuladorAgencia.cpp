// Servidor del simulador sobre cpp-httplib con OpenSSL: TLS 1.2 o superior, certificado de cliente
// obligatorio y verificado contra la CA de pruebas; un único manejador despacha por la tabla de
// servicios, y los fallos a propósito se resuelven antes de procesar la petición.
#include "SimuladorAgencia.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <signal.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "ReglasAgencia.h"
#include "RespuestaSoap.h"

namespace agencia {
namespace {

// Each failure mode is paired with the name used on the command line, in the failure header and at
// the control endpoint. LeerModoFallo and NombreModoFallo both scan this one table, so a new mode
// needs only a new row here.
struct NombreModo {
  ModoFallo modo;
  const char* nombre;
};
const NombreModo kModos[] = {{ModoFallo::Ninguno, "none"}, {ModoFallo::FaltaSoap, "soap"}, {ModoFallo::Html, "html"},
                             {ModoFallo::Vacio, "empty"},  {ModoFallo::Lento, "slow"},      {ModoFallo::Corte, "drop"}};

// These are the defaults for the "soap" mode when neither the header nor the programmed failure
// gives a text or a code.
const char* kTextoFaltaPorOmision = "Error interno (obtiene NIF)";
const char* kCodigoFaltaPorOmision = "soap:Server";

bool EsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

// Un servidor que escribe en sockets no debe morir por SIGPIPE cuando el cliente se va (respuesta
// lenta abandonada, conexión cortada): OpenSSL escribe con write() sin MSG_NOSIGNAL.
void IgnorarSigpipe() {
  // The current disposition is read first and replaced only while it is still SIG_DFL, so a
  // handler or ignore already set by the host process is kept.
  struct sigaction actual {};
  if (sigaction(SIGPIPE, nullptr, &actual) == 0 && actual.sa_handler == SIG_DFL) {
    struct sigaction ignorar {};
    ignorar.sa_handler = SIG_IGN;
    sigemptyset(&ignorar.sa_mask);
    sigaction(SIGPIPE, &ignorar, nullptr);
  }
}

// NIF del certificado del cliente (serialNumber del sujeto, sin prefijos como "IDCES-").
std::string NifDelCliente(const httplib::Request& req) {
  // With no TLS session there is no certificate, and the caller gets the same empty NIF as for an
  // invalid one.
  if (!req.ssl) return {};
  // The get1 call returns a new reference, which is why X509_free below is required on the path
  // that found a certificate.
  X509* cert = SSL_get1_peer_certificate(req.ssl);
  if (!cert) return {};
  std::string nif;
  X509_NAME* sujeto = X509_get_subject_name(cert);
  // The search starts at -1, so only the first serialNumber entry of the subject is read.
  int i = X509_NAME_get_index_by_NID(sujeto, NID_serialNumber, -1);
  if (i >= 0) {
    ASN1_STRING* dato = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(sujeto, i));
    nif.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(dato)), static_cast<size_t>(ASN1_STRING_length(dato)));
    // Only the text after the last hyphen is kept, so "IDCES-12345678Z" becomes "12345678Z". A
    // value without a hyphen is kept whole.
    const auto guion = nif.rfind('-');
    if (guion != std::string::npos) nif = nif.substr(guion + 1);
  }
  X509_free(cert);
  return NifValido(nif) ? nif : std::string();
}

}  // namespace

// A linear search over kModos; an unknown or empty name gives nullopt.
std::optional<ModoFallo> LeerModoFallo(const std::string& nombre) {
  for (const auto& m : kModos)
    if (nombre == m.nombre) return m.modo;
  return std::nullopt;
}

// A mode missing from the table gives "".
const char* NombreModoFallo(ModoFallo modo) {
  for (const auto& m : kModos)
    if (m.modo == modo) return m.nombre;
  return "";
}

// The lambdas registered on the server capture references into Impl. The destructor calls Detener,
// which stops and joins the listening thread before Impl itself is destroyed.
struct SimuladorAgencia::Impl {
  ConfigSimulador config;
  std::unique_ptr<ValidadorEsquemas> validador;
  std::unique_ptr<AlmacenAgencia> almacen;
  std::unique_ptr<ProcesadorSuministro> procesador;
  std::unique_ptr<httplib::SSLServer> servidor;
  std::thread hilo;
  int puerto = 0;
  // This is atomic because handlers run on server worker threads while the owner reads it through
  // PeticionesAtendidas.
  std::atomic<int> peticiones{0};
  // The value is read with no lock at the start of each wait, so a change only affects waits that
  // begin afterwards.
  std::atomic<long long> retardoMs{0};

  // The condition variable uses this same mutex, so Detener can wake slow responses that are
  // waiting on parando.
  std::mutex mutex;  // fallo programado y parada
  FalloProgramado programado;
  bool parando = false;
  std::condition_variable despertar;

  // El fallo de esta petición: la cabecera, si no el programado (que se gasta), si no ninguno.
  FalloProgramado FalloDe(const httplib::Request& req) {
    // The header takes priority and does not use up the programmed failure. An unknown header
    // value gives Ninguno, so that request is processed normally even while another failure is
    // programmed.
    if (req.has_header(kCabeceraFallo)) {
      FalloProgramado f;
      f.modo = LeerModoFallo(req.get_header_value(kCabeceraFallo)).value_or(ModoFallo::Ninguno);
      f.textoFalta = req.get_header_value("X-Vxsii-Fallo-Texto");
      f.codigoFalta = req.get_header_value("X-Vxsii-Fallo-Codigo");
      return f;
    }
    std::lock_guard<std::mutex> bloqueo(mutex);
    FalloProgramado f = programado;
    // The copy is taken before the decrement, so the request that runs the count out still fails.
    // With veces 2, the second request resets to Ninguno and the third is processed. A count of
    // zero or below is never decremented.
    if (programado.modo != ModoFallo::Ninguno && programado.veces > 0 && --programado.veces == 0)
      programado = FalloProgramado{};
    return f;
  }

  // Espera el retardo de la respuesta lenta; false si el servidor se está deteniendo.
  bool EsperarRetardo() {
    std::unique_lock<std::mutex> bloqueo(mutex);
    // The predicate form returns true when parando became true, and the negation turns that into
    // false. A delay of 0 returns true at once unless the server is stopping.
    return !despertar.wait_for(bloqueo, std::chrono::milliseconds(retardoMs.load()), [this] { return parando; });
  }

  void AtenderSoap(const Servicio& servicio, const httplib::Request& req, httplib::Response& res) {
    // The count is taken before the failure is chosen, so requests that fail on purpose are
    // counted. Control requests and 404 answers are not.
    ++peticiones;
    const FalloProgramado fallo = FalloDe(req);
    switch (fallo.modo) {
      case ModoFallo::Corte:
        // Se cierra el socket por debajo de TLS: el cliente ve la conexión caída sin respuesta.
        if (req.ssl) ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
        res.status = 500;
        return;
      case ModoFallo::Vacio:
        res.status = 200;
        res.set_content("", "text/xml; charset=UTF-8");
        return;
      case ModoFallo::Html:
        res.status = 503;
        res.set_content(PaginaHtmlNoDisponible(), "text/html; charset=UTF-8");
        return;
      case ModoFallo::FaltaSoap:
        res.status = 500;
        // EscribirFalta adds the regime's envelope prefix only when the code has none, so the
        // default "soap:Server" is kept as written.
        res.set_content(EscribirFalta(servicio.regimen,
                                      fallo.codigoFalta.empty() ? kCodigoFaltaPorOmision : fallo.codigoFalta,
                                      fallo.textoFalta.empty() ? kTextoFaltaPorOmision : fallo.textoFalta),
                        "text/xml; charset=UTF-8");
        return;
      case ModoFallo::Lento:
        // After the delay the request is processed normally. If Detener interrupts the wait, the
        // answer is 503 and the processor is never called.
        if (!EsperarRetardo()) {
          res.status = 503;
          return;
        }
        break;
      case ModoFallo::Ninguno:
        break;
    }
    // The NIF is empty when the client certificate has no valid serialNumber.
    ResultadoPeticion r = procesador->Procesar(servicio, req.body, NifDelCliente(req));
    res.status = r.estadoHttp;
    res.set_content(r.cuerpo, r.tipoContenido);
  }

  // The whole programmed failure is replaced, and any parameter that is left out falls back to
  // veces 0 (no limit), an empty text and an empty code. retardo_ms changes the delay only when it
  // is present.
  void AtenderControl(const httplib::Request& req, httplib::Response& res) {
    const auto modo = LeerModoFallo(req.get_param_value("modo"));
    if (!modo) {
      res.status = 400;
      res.set_content("modo desconocido: use none, soap, html, empty, slow o drop\n", "text/plain; charset=UTF-8");
      return;
    }
    FalloProgramado f;
    f.modo = *modo;
    // For example, ?modo=drop&veces=3 cuts the next three SOAP requests. A non-numeric value gives
    // 0 through atoi, which means no limit.
    f.veces = req.has_param("veces") ? std::atoi(req.get_param_value("veces").c_str()) : 0;
    f.textoFalta = req.get_param_value("texto");
    f.codigoFalta = req.get_param_value("codigo");
    if (req.has_param("retardo_ms")) retardoMs = std::atoll(req.get_param_value("retardo_ms").c_str());
    {
      std::lock_guard<std::mutex> bloqueo(mutex);
      programado = f;
    }
    res.set_content(std::string("OK ") + NombreModoFallo(f.modo) + "\n", "text/plain; charset=UTF-8");
  }

  void Despachar(const httplib::Request& req, httplib::Response& res) {
    // The control path is checked before the service table, so it is never looked up as a service.
    if (req.path == kRutaControlFallo) return AtenderControl(req, res);
    const Servicio* servicio = BuscarServicio(req.path);
    if (!servicio) {
      res.status = 404;
      res.set_content("<html><body><h1>404 No encontrado</h1></body></html>", "text/html; charset=UTF-8");
      return;
    }
    AtenderSoap(*servicio, req, res);
  }
};

// An empty baseDatos opens an in-memory SQLite store, whose data is lost with the simulator. The
// processor keeps references to the validator and the store, so they must be built before it.
SimuladorAgencia::SimuladorAgencia(ConfigSimulador config) : impl_(std::make_unique<Impl>()) {
  impl_->config = std::move(config);
  impl_->programado = impl_->config.fallo;
  impl_->retardoMs = impl_->config.retardoLento.count();
  impl_->validador = std::make_unique<ValidadorEsquemas>(impl_->config.carpetaEsquemas);
  impl_->almacen =
      std::make_unique<AlmacenAgencia>(impl_->config.baseDatos.empty() ? ":memory:" : impl_->config.baseDatos);
  impl_->procesador = std::make_unique<ProcesadorSuministro>(*impl_->validador, *impl_->almacen, impl_->config.reloj);
}

SimuladorAgencia::~SimuladorAgencia() { Detener(); }

// A second call while the server is running returns the same port without binding again.
int SimuladorAgencia::Iniciar() {
  Impl& d = *impl_;
  if (d.servidor) return d.puerto;
  const ConfigSimulador& c = d.config;
  if (!EsLoopback(c.host)) throw std::runtime_error("el simulador sólo escucha en loopback, no en " + c.host);
  for (const std::string* f : {&c.certServidor, &c.claveServidor, &c.caClientes})
    if (f->empty() || !std::filesystem::exists(*f))
      throw std::runtime_error("falta el fichero de certificado o clave: " + (f->empty() ? std::string("(vacío)") : *f));
  IgnorarSigpipe();
  // If any step returns false, the server is left invalid and the check below throws. The verify
  // flags reject handshakes without a client certificate from the loaded CA.
  d.servidor = std::make_unique<httplib::SSLServer>([&c](SSL_CTX& ctx) {
    SSL_CTX_set_min_proto_version(&ctx, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate_chain_file(&ctx, c.certServidor.c_str()) != 1) return false;
    if (SSL_CTX_use_PrivateKey_file(&ctx, c.claveServidor.c_str(), SSL_FILETYPE_PEM) != 1) return false;
    if (SSL_CTX_check_private_key(&ctx) != 1) return false;
    if (SSL_CTX_load_verify_locations(&ctx, c.caClientes.c_str(), nullptr) != 1) return false;
    // The CA names list is optional; if it fails to load, verification still uses the locations
    // loaded above.
    if (STACK_OF(X509_NAME)* nombres = SSL_load_client_CA_file(c.caClientes.c_str()))
      SSL_CTX_set_client_CA_list(&ctx, nombres);
    SSL_CTX_set_verify(&ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
    return true;
  });
  if (!d.servidor->is_valid()) {
    d.servidor.reset();
    throw std::runtime_error("no se pudieron cargar el certificado, la clave o la CA del simulador");
  }
  httplib::SSLServer& s = *d.servidor;
  s.set_read_timeout(10, 0);
  s.set_write_timeout(10, 0);
  s.set_keep_alive_timeout(2);
  s.set_payload_max_length(64u * 1024u * 1024u);
  // The pattern matches any path, so unknown POST paths reach the 404 page in Despachar. A GET to
  // any path answers 405.
  s.Post(R"(/.*)", [&d](const httplib::Request& req, httplib::Response& res) { d.Despachar(req, res); });
  s.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
    res.status = 405;
    res.set_content("Método no permitido: los servicios SII sólo admiten POST\n", "text/plain; charset=UTF-8");
  });
  // Each std::exception thrown while handling a request is logged to stderr and becomes a SOAP
  // Server fault. The fault uses the service's regime, or AEAT when the path matches no service.
  s.set_exception_handler([&d](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
    std::string texto = "error desconocido";
    try {
      std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      texto = e.what();
    }
    std::fprintf(stderr, "vxsii-agency: error al atender %s: %s\n", req.path.c_str(), texto.c_str());
    const Servicio* servicio = BuscarServicio(req.path);
    res.status = 500;
    res.set_content(EscribirFalta(servicio ? servicio->regimen : Regimen::Aeat, "Server",
                                  "Error interno del simulador: " + texto),
                    "text/xml; charset=UTF-8");
  });
  const std::string host = c.host == "localhost" ? "127.0.0.1" : c.host;
  if (c.puerto == 0) {
    d.puerto = s.bind_to_any_port(host);
  } else {
    // A failed fixed-port bind is turned into -1 so that it shares the error path below with
    // bind_to_any_port.
    d.puerto = s.bind_to_port(host, c.puerto) ? c.puerto : -1;
  }
  if (d.puerto <= 0) {
    d.servidor.reset();
    d.puerto = 0;
    throw std::runtime_error("no se pudo enlazar " + host + ":" + std::to_string(c.puerto));
  }
  // The thread holds a reference to the server owned by Impl, and Detener joins it before
  // resetting servidor.
  d.hilo = std::thread([&s] { s.listen_after_bind(); });
  return d.puerto;
}

void SimuladorAgencia::Detener() {
  Impl& d = *impl_;
  // Returning early makes the destructor harmless after a failed or missing Iniciar.
  if (!d.servidor) return;
  {
    std::lock_guard<std::mutex> bloqueo(d.mutex);
    // Setting parando and notifying before stop lets slow handlers answer 503 instead of blocking
    // the join.
    d.parando = true;
  }
  d.despertar.notify_all();
  d.servidor->stop();
  if (d.hilo.joinable()) d.hilo.join();
  d.servidor.reset();
  std::lock_guard<std::mutex> bloqueo(d.mutex);
  // Clearing the flag lets a later Iniciar use slow mode again.
  d.parando = false;
}

// The value is 0 before Iniciar and after a failed bind.
int SimuladorAgencia::Puerto() const { return impl_->puerto; }

std::string SimuladorAgencia::UrlBase() const {
  const std::string host = impl_->config.host == "::1" ? "[::1]" : "127.0.0.1";
  return "https://" + host + ":" + std::to_string(impl_->puerto);
}

// The remaining count of the old failure is discarded. Requests that carry the failure header are
// not affected.
void SimuladorAgencia::ProgramarFallo(const FalloProgramado& fallo) {
  std::lock_guard<std::mutex> bloqueo(impl_->mutex);
  impl_->programado = fallo;
}

void SimuladorAgencia::CambiarRetardoLento(std::chrono::milliseconds retardo) { impl_->retardoMs = retardo.count(); }

AlmacenAgencia& SimuladorAgencia::Almacen() { return *impl_->almacen; }

const ValidadorEsquemas& SimuladorAgencia::Validador() const { return *impl_->validador; }

int SimuladorAgencia::PeticionesAtendidas() const { return impl_->peticiones.load(); }

}  // namespace agencia
