// POST HTTPS con libcurl y OpenSSL: el contexto TLS se prepara en la llamada de libcurl para
// poner la versión mínima, las autoridades añadidas y el certificado de cliente ya abierto (la
// clave privada nunca pasa por un fichero).
#include "net/ClienteHttps.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "crypto/AlmacenCertificados.h"
#include "files/Rutas.h"
#include "net/Direcciones.h"
#include "vb/VbError.h"

namespace red {

namespace {

// Source name passed with every vb::Raise in this file.
constexpr const char* kOrigen = "ClienteHttps";
// 512 << 20 = 536,870,912 bytes. Recoger stops collecting once the body would pass this.
constexpr size_t kMaximoRespuesta = size_t{512} << 20;  // 512 MiB: más es un servidor roto

// call_once makes curl_global_init run once per process, before the first curl_easy_init in Post.
// Later calls from any thread do nothing.
void IniciarCurl() {
  static std::once_flag una;
  std::call_once(una, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Holds the response body as it arrives. demasiado records that the size limit, not the network,
// stopped the transfer, so Fallo can say so.
struct Recogida {
  std::string cuerpo;
  bool demasiado = false;
};

// libcurl write callback that receives tam*n bytes. Returning fewer than that (0 here) makes
// libcurl abort the transfer with an error, which reaches Fallo's default case. Example: with
// 536,870,900 bytes kept, a 16-byte chunk gives 536,870,916, which is over the limit, so demasiado
// is set.
size_t Recoger(char* datos, size_t tam, size_t n, void* usuario) {
  auto* r = static_cast<Recogida*>(usuario);
  size_t largo = tam * n;
  if (r->cuerpo.size() + largo > kMaximoRespuesta) {
    r->demasiado = true;
    return 0;
  }
  r->cuerpo.append(datos, largo);
  return largo;
}

// Reaches PrepararTls through CURLOPT_SSL_CTX_DATA. It points at the request and lives on Post's
// stack, so it is only valid during curl_easy_perform.
struct DatosTls {
  const PeticionHttps* peticion;
  bool bucleLocal;
};

// Returns true without adding anything when the name is empty, is not a file, or names a zero-byte
// file. Otherwise it loads every certificate in the PEM into the context's store and returns false
// if that fails.
bool CargarAutoridades(SSL_CTX* ctx, const std::string& fichero) {
  if (fichero.empty() || !rutas::EsFichero(fichero)) return true;
  const std::string ruta = rutas::Resolver(fichero);
  std::error_code ec;
  if (std::filesystem::file_size(ruta, ec) == 0 && !ec) return true;  // vacío: ninguna
  X509_STORE* almacen = SSL_CTX_get_cert_store(ctx);
  return almacen && X509_STORE_load_file(almacen, ruta.c_str()) == 1;
}

// libcurl calls this on the SSL_CTX before the handshake, and any non-OK result aborts the
// connection. The codes are chosen for Fallo: CIPHER and CERTPROBLEM become kErrorSeguridad, and
// CACERT_BADFILE becomes kCertificadoServidorNoValido.
CURLcode PrepararTls(CURL*, void* contexto, void* usuario) {
  auto* ctx = static_cast<SSL_CTX*>(contexto);
  const auto* datos = static_cast<const DatosTls*>(usuario);
  const auto* p = datos->peticion;
  if (SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION) != 1) return CURLE_SSL_CIPHER;
  if (!CargarAutoridades(ctx, p->ficheroCa)) return CURLE_SSL_CACERT_BADFILE;
  // The local authorities are added only when the URL names a loopback address literally, so they
  // never vouch for a remote server.
  if (datos->bucleLocal && !CargarAutoridades(ctx, p->ficheroCaLocal)) return CURLE_SSL_CACERT_BADFILE;
  if (p->identidad) {
    const auto& id = *p->identidad;
    if (SSL_CTX_use_certificate(ctx, id.Certificado()) != 1 || SSL_CTX_use_PrivateKey(ctx, id.Clave()) != 1)
      return CURLE_SSL_CERTPROBLEM;
    // Intermediate certificates are added with add1, so the context takes its own reference to
    // each and the identity keeps its own.
    if (id.Cadena())
      for (int i = 0; i < sk_X509_num(id.Cadena()); ++i)
        if (SSL_CTX_add1_chain_cert(ctx, sk_X509_value(id.Cadena(), i)) != 1) return CURLE_SSL_CERTPROBLEM;
  }
  return CURLE_OK;
}

// Las direcciones de bucle local nunca van por un proxy del entorno.
std::string SinProxy() {
  std::string r;
  for (const char* v : {"no_proxy", "NO_PROXY"})
    if (const char* e = std::getenv(v); e && *e) {
      r = e;
      break;
    }
  if (!r.empty()) r += ",";
  return r + "127.0.0.1,localhost,::1";
}

// Maps the curl code to a system-style error number and a Spanish message. Unlisted codes become
// kConexionCortada. libcurl's detail text is appended in parentheses, or curl_easy_strerror when
// the buffer is empty.
[[noreturn]] void Fallo(CURLcode codigo, const std::string& detalle, bool demasiado) {
  unsigned n = kConexionCortada;
  std::string texto = "La conexión con el servidor terminó de forma anómala";
  switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      n = kNombreNoResuelto;
      texto = "No se puede resolver el nombre del servidor";
      break;
    case CURLE_COULDNT_CONNECT:
      n = kSinConexion;
      texto = "No se puede establecer una conexión con el servidor";
      break;
    case CURLE_OPERATION_TIMEDOUT:
      n = kTiempoAgotado;
      texto = "Se agotó el tiempo de espera de la operación";
      break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      n = kCertificadoServidorNoValido;
      texto = "El certificado del servidor no es de confianza o no corresponde al servidor";
      break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
      n = kErrorSeguridad;
      texto = "Error de seguridad en la conexión con el servidor";
      break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      n = kDireccionNoValida;
      texto = "La dirección del servidor no es válida";
      break;
    default:
      // The size limit surfaces as a write error, so only the message changes; the number stays
      // kConexionCortada.
      if (demasiado) texto = "La respuesta del servidor es demasiado grande";
      break;
  }
  vb::Raise(NumeroErrorRed(n), texto + " (" + (detalle.empty() ? curl_easy_strerror(codigo) : detalle) + ")", kOrigen);
}

}  // namespace

namespace {
// thread_local, so Posts running on different threads do not overwrite each other's flag.
thread_local bool g_falloTrasConectar = false;
}  // namespace

bool UltimoFalloTrasConectar() { return g_falloTrasConectar; }

// Example: 12002 is 0x2EE2, which gives 0x80072EE2; read as int32 that is -2147012894.
long NumeroErrorRed(unsigned codigo) { return static_cast<int32_t>(0x80070000u | codigo); }

RespuestaHttps Post(const PeticionHttps& p) {
  IniciarCurl();
  // The handle is freed on every exit, including the exception thrown from Fallo.
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) vb::Raise(7, {}, kOrigen);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> cabeceras(nullptr, &curl_slist_free_all);
  for (const auto& c : p.cabeceras) {
    // On failure curl_slist_append returns null and leaves the old list untouched, so it stays
    // owned by cabeceras. On success the new head is adopted without freeing the list it extends.
    curl_slist* nueva = curl_slist_append(cabeceras.get(), c.c_str());
    if (!nueva) vb::Raise(7, {}, kOrigen);
    cabeceras.release();
    cabeceras.reset(nueva);
  }
  // Sin "Expect: 100-continue": el cuerpo sale entero sin esperar al servidor.
  curl_slist* expect = curl_slist_append(cabeceras.get(), "Expect:");
  // A header name with no value makes libcurl omit that header.
  if (!expect) vb::Raise(7, {}, kOrigen);
  cabeceras.release();
  cabeceras.reset(expect);

  Recogida recogida;
  // Zero-filled, so a buffer libcurl never wrote reads as "" and Fallo falls back to
  // curl_easy_strerror.
  char detalle[CURL_ERROR_SIZE] = {0};
  std::string sinProxy = SinProxy();
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_URL, p.url.c_str());
  // Only https is accepted. With redirects off, a 3xx comes back as an ordinary response.
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which matters when several threads call Post.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_NOPROXY, sinProxy.c_str());
  curl_easy_setopt(h, CURLOPT_POST, 1L);
  // libcurl does not copy POSTFIELDS. p.cuerpo must stay unchanged until curl_easy_perform
  // returns.
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, p.cuerpo.data());
  // An explicit size lets a body that contains NUL bytes go out whole.
  curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(p.cuerpo.size()));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, cabeceras.get());
  curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 makes libcurl check that the certificate matches the host name.
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // Sin almacén de autoridades compartido entre peticiones: cada una añade el suyo.
  curl_easy_setopt(h, CURLOPT_CA_CACHE_TIMEOUT, 0L);
#endif
  curl_easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &PrepararTls);
  // Stack storage is enough because libcurl only uses it inside curl_easy_perform below.
  DatosTls datosTls{&p, EsBucleLocal(p.url)};
  curl_easy_setopt(h, CURLOPT_SSL_CTX_DATA, &datosTls);
  // A zero or negative setting falls back to 30 s for connecting and 900 s in total.
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, p.segundosConexion > 0 ? p.segundosConexion : 30L);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, p.segundosTotal > 0 ? p.segundosTotal : 900L);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Recoger);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &recogida);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detalle);

  // Reset before each call so the flag only describes this Post.
  g_falloTrasConectar = false;
  CURLcode r = curl_easy_perform(h);
  if (r != CURLE_OK) {
    // Una alerta TLS del servidor (p. ej. certificado de cliente que falta, en TLS 1.3 tras el
    // saludo) es un rechazo de la conexión: la aplicación del servidor no recibió nada.
    curl_off_t conectada = 0;
    // A nonzero APPCONNECT time means the TLS handshake finished. Example: a timeout after the
    // handshake gives true, while a server alert such as a missing client certificate, whose
    // detail contains "alert", gives false.
    g_falloTrasConectar = curl_easy_getinfo(h, CURLINFO_APPCONNECT_TIME_T, &conectada) == CURLE_OK && conectada > 0 &&
                          std::string(detalle).find("alert") == std::string::npos;
    Fallo(r, detalle, recogida.demasiado);
  }

  RespuestaHttps respuesta;
  // Every HTTP status, 4xx and 5xx included, is returned rather than raised.
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &respuesta.estado);
  char* tipo = nullptr;
  // The string belongs to the curl handle, so it is copied before the handle is freed.
  if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo) respuesta.tipoContenido = tipo;
  respuesta.cuerpo = std::move(recogida.cuerpo);
  return respuesta;
}

}  // namespace red
