// Envío SMTP con libcurl: STARTTLS obligatorio con credenciales, TLS 1.2 o superior, servidor
// comprobado (CA del sistema y, si se da, un fichero de CA más), tiempos acotados.
#include "mail/ClienteSmtp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "vb/VbError.h"

namespace correo {

namespace {

void IniciarCurl() {
  // curl_global_init must run once per process, before any easy handle; call_once guarantees that
  // even when several threads send at once.
  static std::once_flag hecho;
  std::call_once(hecho, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct LiberarCurl {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct LiberarLista {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

struct Lectura {
  const std::string* texto;
  size_t posicion = 0;
};

// The read callback for the upload. It copies up to tam*n bytes from the current position and
// advances it. Returning 0 once the text is exhausted tells libcurl the message has ended.
size_t Leer(char* destino, size_t tam, size_t n, void* datos) {
  auto* l = static_cast<Lectura*>(datos);
  const size_t quedan = l->texto->size() - l->posicion;
  const size_t copia = std::min(quedan, tam * n);
  std::memcpy(destino, l->texto->data() + l->posicion, copia);
  l->posicion += copia;
  return copia;
}

std::string Anfitrion(const std::string& servidor) {
  // A bare IPv6 literal must be bracketed in a URL, e.g. "::1" becomes "[::1]". Text that already
  // starts with '[' is left alone.
  if (servidor.find(':') != std::string::npos && servidor.front() != '[') return "[" + servidor + "]";
  return servidor;
}

// Groups libcurl codes into a few Spanish messages; any unlisted code gets the generic one.
std::string Motivo(CURLcode codigo) {
  switch (codigo) {
    case CURLE_USE_SSL_FAILED:
      return "El servidor de correo no ofrece STARTTLS: no se envían credenciales sin cifrar";
    case CURLE_LOGIN_DENIED:
      return "El servidor de correo rechazó el usuario o la contraseña";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
      return "No se pudo conectar con el servidor de correo";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
      return "No se pudo establecer una conexión segura con el servidor de correo";
    default:
      return "No se pudo enviar el correo";
  }
}

template <typename T>
void Opcion(CURL* c, CURLoption opcion, T valor) {
  if (curl_easy_setopt(c, opcion, valor) != CURLE_OK)
    vb::Raise(kErrorEnvioSmtp, "No se pudo preparar el envío del correo", "ClienteSmtp");
}

}  // namespace

void EnviarSmtp(const CuentaSmtp& cuenta, const std::string& remitente, const std::vector<std::string>& destinatarios,
                const std::string& mime) {
  // All three checks run before libcurl is touched, so bad input never opens a connection.
  if (cuenta.servidor.empty()) vb::Raise(kErrorEnvioSmtp, "No hay servidor de correo configurado", "ClienteSmtp");
  if (cuenta.puerto < 1 || cuenta.puerto > 65535)
    vb::Raise(kErrorEnvioSmtp, "El puerto del servidor de correo no es válido", "ClienteSmtp");
  if (destinatarios.empty()) vb::Raise(kErrorEnvioSmtp, "El correo no tiene destinatario", "ClienteSmtp");
  IniciarCurl();
  std::unique_ptr<CURL, LiberarCurl> curl(curl_easy_init());
  if (!curl) vb::Raise(kErrorEnvioSmtp, "No se pudo preparar el envío del correo", "ClienteSmtp");
  CURL* c = curl.get();

  std::unique_ptr<curl_slist, LiberarLista> rcpt;
  for (const auto& d : destinatarios) {
    // curl_slist_append returns the head of the list. On failure it returns null, leaves the old
    // list intact, and rcpt still owns and frees it.
    curl_slist* nueva = curl_slist_append(rcpt.get(), ("<" + d + ">").c_str());
    if (!nueva) vb::Raise(kErrorEnvioSmtp, "No se pudo preparar el envío del correo", "ClienteSmtp");
    // release before reset, because the returned head is the list rcpt already owns; resetting
    // first would free the list that was just extended.
    rcpt.release();
    rcpt.reset(nueva);
  }

  const std::string url = "smtp://" + Anfitrion(cuenta.servidor) + ":" + std::to_string(cuenta.puerto);
  const std::string de = "<" + remitente + ">";
  // The read callback keeps pointers to mime and to this cursor, so both must outlive
  // curl_easy_perform.
  Lectura lectura{&mime, 0};
  char errores[CURL_ERROR_SIZE] = {0};

  Opcion(c, CURLOPT_URL, url.c_str());
  Opcion(c, CURLOPT_PROTOCOLS_STR, "smtp");
  Opcion(c, CURLOPT_MAIL_FROM, de.c_str());
  Opcion(c, CURLOPT_MAIL_RCPT, rcpt.get());
  Opcion(c, CURLOPT_UPLOAD, 1L);
  Opcion(c, CURLOPT_READFUNCTION, &Leer);
  Opcion(c, CURLOPT_READDATA, &lectura);
  Opcion(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(mime.size()));
  Opcion(c, CURLOPT_ERRORBUFFER, errores);
  // Stops libcurl from using signals for timeouts, which matters when other threads are running.
  Opcion(c, CURLOPT_NOSIGNAL, 1L);
  Opcion(c, CURLOPT_CONNECTTIMEOUT, cuenta.segundosConexion);
  // Una transferencia parada (menos de 1 byte/s) durante ese tiempo se corta.
  Opcion(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  Opcion(c, CURLOPT_LOW_SPEED_TIME, cuenta.segundosConexion);
  // Con credenciales, STARTTLS o nada; sin ellas, se cifra si el servidor lo ofrece.
  Opcion(c, CURLOPT_USE_SSL, static_cast<long>(cuenta.usuario.empty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
  // Sets TLS 1.2 as the lowest version libcurl will negotiate.
  Opcion(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  Opcion(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // A value of 2 makes libcurl check that the certificate matches the host name in the URL.
  Opcion(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!cuenta.ficheroCA.empty()) {
    // CAINFO replaces the default bundle, so the system certificate directory is added back
    // through CAPATH when it exists.
    Opcion(c, CURLOPT_CAINFO, cuenta.ficheroCA.c_str());
    std::error_code ec;
    if (std::filesystem::is_directory("/etc/ssl/certs", ec)) Opcion(c, CURLOPT_CAPATH, "/etc/ssl/certs");
  }
  if (!cuenta.usuario.empty()) {
    Opcion(c, CURLOPT_USERNAME, cuenta.usuario.c_str());
    Opcion(c, CURLOPT_PASSWORD, cuenta.clave.c_str());
  }

  const CURLcode r = curl_easy_perform(c);
  if (r != CURLE_OK) {
    // Prefers libcurl's detailed error buffer and falls back to the generic text for the code.
    std::string detalle = errores[0] ? std::string(errores) : std::string(curl_easy_strerror(r));
    // The message names the server and port but never includes the password.
    vb::Raise(kErrorEnvioSmtp, Motivo(r) + " (" + cuenta.servidor + ":" + std::to_string(cuenta.puerto) + "): " + detalle,
              "ClienteSmtp");
  }
}

}  // namespace correo
