// Servidor SMTP de pruebas sobre 127.0.0.1 con STARTTLS (OpenSSL) y certificados creados al vuelo.
#include "support/ServidorSmtp.h"

#include "AutoridadPruebas.h"
#include "support/LectorMime.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace prueba {

namespace {

// Commands are matched case-insensitively on this copy. The cast to unsigned char keeps `toupper`
// defined for bytes above 127.
std::string Mayusculas(std::string s) {
  for (auto& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

// If `s` is shorter than `p`, `compare` sees a shorter substring and returns nonzero, so the
// result is false.
bool EmpiezaPor(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

std::string SinAngulos(std::string s) {
  auto a = s.find('<');
  auto b = s.rfind('>');
  if (a != std::string::npos && b != std::string::npos && b > a) return s.substr(a + 1, b - a - 1);
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// Una conexión de cliente: texto plano hasta STARTTLS, luego TLS.
class Conexion {
public:
  // With these timeouts, a silent client makes `recv` or `SSL_read` fail after 20 seconds, so
  // `LeerLinea` returns false and the session ends.
  explicit Conexion(int fd) : fd_(fd) {
    timeval limite{20, 0};  // límite de seguridad: una prueba rota no deja el hilo colgado
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
    setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limite, sizeof limite);
  }
  // The connection owns the descriptor. When TLS was started, `SSL_shutdown` sends the close
  // notice before the socket is closed.
  ~Conexion() {
    if (ssl_) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    close(fd_);
  }
  Conexion(const Conexion&) = delete;
  Conexion& operator=(const Conexion&) = delete;

  // Returns one buffered line without its LF and any trailing CR. It returns false on end of file,
  // error or timeout, and any partial line stays in the buffer.
  bool LeerLinea(std::string& linea) {
    for (;;) {
      auto fin = buffer_.find('\n');
      if (fin != std::string::npos) {
        linea = buffer_.substr(0, fin);
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        buffer_.erase(0, fin + 1);
        return true;
      }
      char trozo[4096];
      // Once `IniciarTls` has set `ssl_`, all reads go through the TLS layer.
      long n = ssl_ ? SSL_read(ssl_, trozo, sizeof trozo) : recv(fd_, trozo, sizeof trozo, 0);
      if (n <= 0) return false;
      buffer_.append(trozo, static_cast<size_t>(n));
    }
  }

  bool Escribir(const std::string& texto) {
    if (ssl_) return SSL_write(ssl_, texto.data(), static_cast<int>(texto.size())) == static_cast<int>(texto.size());
    return send(fd_, texto.data(), texto.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(texto.size());
  }

  bool IniciarTls(SSL_CTX* ctx) {
    if (!buffer_.empty()) return false;  // nada en claro puede colarse tras STARTTLS
    ssl_ = SSL_new(ctx);
    if (!ssl_) return false;
    SSL_set_fd(ssl_, fd_);
    // `SSL_accept` returns 1 only when the handshake completed. Any other value ends the session
    // in `Atender`.
    return SSL_accept(ssl_) == 1;
  }

private:
  int fd_;
  SSL* ssl_ = nullptr;
  std::string buffer_;
};

}  // namespace

// Makes a fresh CA and issues a server certificate for CN localhost. The private key file gets
// mode 0600 and the certificates 0644.
CertificadosPrueba CrearCertificadosPrueba(const std::string& carpeta) {
  std::filesystem::create_directories(carpeta);
  const pkipruebas::AutoridadPruebas ca("CA de pruebas VelmorixSII");
  pkipruebas::DatosCertificado d;
  d.cn = "localhost";
  d.o = "Pruebas VelmorixSII";
  d.servidor = true;
  const pkipruebas::ParCertificado servidor = ca.Emitir(d);
  CertificadosPrueba r;
  r.ficheroCA = carpeta + "/ca-pruebas.pem";
  r.ficheroCertificado = carpeta + "/servidor-smtp.pem";
  r.ficheroClave = carpeta + "/servidor-smtp.key";
  pkipruebas::EscribirFicheroSeguro(r.ficheroCA, pkipruebas::Pem(ca.Ca().cert.get()), 0644);
  pkipruebas::EscribirFicheroSeguro(r.ficheroCertificado, pkipruebas::Pem(servidor.cert.get()), 0644);
  pkipruebas::EscribirFicheroSeguro(r.ficheroClave, pkipruebas::PemClave(servidor.clave.get()), 0600);
  return r;
}

ServidorSmtp::ServidorSmtp(const CertificadosPrueba& certificados, Opciones opciones)
    : certificados_(certificados), opciones_(opciones) {
  // Writes to a client that has gone away then fail instead of killing the test process. `send`
  // also passes MSG_NOSIGNAL, but `SSL_write` has no such flag.
  signal(SIGPIPE, SIG_IGN);
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) throw std::runtime_error("servidor SMTP: contexto TLS");
  ctx_ = ctx;
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  if (SSL_CTX_use_certificate_file(ctx, certificados_.ficheroCertificado.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, certificados_.ficheroClave.c_str(), SSL_FILETYPE_PEM) != 1) {
    SSL_CTX_free(ctx);
    throw std::runtime_error("servidor SMTP: certificado");
  }
  // Port 0 lets the kernel pick a free port, which `getsockname` reads back into `dir`. If any
  // step fails, the socket and the TLS context are released before throwing.
  escucha_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);  // sólo 127.0.0.1
  dir.sin_port = 0;
  socklen_t largo = sizeof dir;
  if (escucha_ < 0 || bind(escucha_, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 || listen(escucha_, 8) != 0 ||
      getsockname(escucha_, reinterpret_cast<sockaddr*>(&dir), &largo) != 0 || pipe(aviso_) != 0) {
    if (escucha_ >= 0) close(escucha_);
    SSL_CTX_free(ctx);
    throw std::runtime_error("servidor SMTP: no se pudo escuchar en 127.0.0.1");
  }
  puerto_ = ntohs(dir.sin_port);
  // The thread starts last, once the socket, pipe, port and context are all ready for `Bucle`.
  hilo_ = std::thread([this] { Bucle(); });
}

// The byte written to the pipe wakes `poll`. Closing the write end also wakes it through a hangup.
// The join comes before the descriptors the thread polls are closed.
ServidorSmtp::~ServidorSmtp() {
  if (write(aviso_[1], "x", 1) < 0) { /* el hilo acabará por el cierre de la tubería */ }
  close(aviso_[1]);
  if (hilo_.joinable()) hilo_.join();
  close(aviso_[0]);
  close(escucha_);
  SSL_CTX_free(static_cast<SSL_CTX*>(ctx_));
}

// Waits up to 30 seconds and then returns a copy of whatever sessions exist, even if there are
// fewer than `n`.
std::vector<SesionSmtp> ServidorSmtp::Sesiones(size_t n) {
  std::unique_lock<std::mutex> l(mutex_);
  cambio_.wait_for(l, std::chrono::seconds(30), [&] { return sesiones_.size() >= n; });
  return sesiones_;
}

void ServidorSmtp::Bucle() {
  for (;;) {
    pollfd fds[2] = {{escucha_, POLLIN, 0}, {aviso_[0], POLLIN, 0}};
    // A failed `poll`, for example one interrupted by a signal, is simply retried.
    if (poll(fds, 2, -1) < 0) continue;
    // Any event on the wake pipe, data or hangup, stops the loop.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    int fd = accept4(escucha_, nullptr, nullptr, SOCK_CLOEXEC);
    // Clients are served one at a time on this thread. The next `accept4` happens only after the
    // current session ends.
    if (fd >= 0) Atender(fd);
  }
}

void ServidorSmtp::Atender(int fd) {
  // The inner block destroys the connection, and so closes the socket, before the session is
  // published to `Sesiones`.
  SesionSmtp s;
  {
    Conexion c(fd);
    auto* ctx = static_cast<SSL_CTX*>(ctx_);
    std::string linea;
    c.Escribir("220 prueba.local ESMTP\r\n");
    while (c.LeerLinea(linea)) {
      const std::string orden = Mayusculas(linea);
      if (EmpiezaPor(orden, "AUTH")) {
        // Keeps only the command and its mechanism, so the credentials are never recorded: "AUTH
        // PLAIN xyz" is stored as "AUTH PLAIN". The search starts at 5, just after "AUTH ".
        s.ordenes.push_back(orden.substr(0, orden.find(' ', 5)));
      } else {
        s.ordenes.push_back(linea);
      }
      if (EmpiezaPor(orden, "EHLO")) {
        std::string r = "250-prueba.local\r\n";
        // STARTTLS is advertised only before TLS is active.
        if (opciones_.ofrecerStartTls && !s.tls) r += "250-STARTTLS\r\n";
        r += "250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n";  // AUTH también en claro: el cliente no debe usarlo
        c.Escribir(r);
      } else if (EmpiezaPor(orden, "HELO")) {
        c.Escribir("250 prueba.local\r\n");
      } else if (orden == "STARTTLS") {
        if (!opciones_.ofrecerStartTls || s.tls) {
          c.Escribir("502 5.5.1 No disponible\r\n");
          continue;
        }
        c.Escribir("220 2.0.0 Adelante\r\n");
        // If the handshake fails, the session ends with `tls` still false.
        if (!c.IniciarTls(ctx)) break;
        s.tls = true;
      } else if (EmpiezaPor(orden, "AUTH ")) {
        s.authRecibido = true;
        if (!s.tls) s.authSinTls = true;
        // For "AUTH PLAIN xyz", `mecanismo` is "PLAIN" and `inicial` is "xyz". With no space after
        // the mechanism, `inicial` is empty and the server prompts for it.
        std::string resto = linea.size() > 5 ? linea.substr(5) : std::string();
        std::string mecanismo = Mayusculas(resto.substr(0, resto.find(' ')));
        std::string inicial = resto.find(' ') == std::string::npos ? std::string() : resto.substr(resto.find(' ') + 1);
        bool ok = true;
        if (mecanismo == "PLAIN") {
          if (inicial.empty()) {
            c.Escribir("334 \r\n");
            ok = c.LeerLinea(inicial);
          }
          // The decoded PLAIN data is authorization id, NUL, user, NUL, password. With fewer than
          // two NULs, `usuario` and `clave` are left unchanged.
          std::string d = DescodificarBase64(inicial);
          auto a = d.find('\0');
          auto b = a == std::string::npos ? a : d.find('\0', a + 1);
          if (b != std::string::npos) {
            s.usuario = d.substr(a + 1, b - a - 1);
            s.clave = d.substr(b + 1);
          }
        } else if (mecanismo == "LOGIN") {
          std::string u = inicial, p;
          if (u.empty()) {
            // LOGIN prompts with 334 for each value. An initial response, if given, is used as the
            // username.
            c.Escribir("334 VXNlcm5hbWU6\r\n");
            ok = c.LeerLinea(u);
          }
          if (ok) {
            c.Escribir("334 UGFzc3dvcmQ6\r\n");
            ok = c.LeerLinea(p);
          }
          s.usuario = DescodificarBase64(u);
          s.clave = DescodificarBase64(p);
        } else {
          c.Escribir("504 5.5.4 Mecanismo no admitido\r\n");
          continue;
        }
        // If a read fails mid-exchange, the session ends without a final reply.
        if (!ok) break;
        // Credentials are recorded whether the reply accepts or rejects them.
        c.Escribir(opciones_.rechazarAuth ? "535 5.7.8 Credenciales no válidas\r\n" : "235 2.7.0 Aceptado\r\n");
      } else if (EmpiezaPor(orden, "MAIL FROM:")) {
        // `substr(10)` skips the 10 characters of "MAIL FROM:". It reads the original line, so the
        // address keeps its case.
        s.remitente = SinAngulos(linea.substr(10));
        c.Escribir("250 2.1.0 Vale\r\n");
      } else if (EmpiezaPor(orden, "RCPT TO:")) {
        s.destinatarios.push_back(SinAngulos(linea.substr(8)));
        c.Escribir("250 2.1.5 Vale\r\n");
      } else if (orden == "DATA") {
        c.Escribir("354 Termine con <CRLF>.<CRLF>\r\n");
        std::string datos, l;
        bool completo = false;
        while (c.LeerLinea(l)) {
          if (l == ".") {
            completo = true;
            break;
          }
          // Undoes dot-stuffing: "..x" becomes ".x". Lines are rejoined with CRLF, and the
          // terminating "." is not included.
          if (!l.empty() && l[0] == '.') l.erase(0, 1);
          datos += l + "\r\n";
        }
        // If the connection ends before the "." line, the message is discarded and the session
        // ends.
        if (!completo) break;
        s.datos = std::move(datos);
        c.Escribir("250 2.0.0 Recibido\r\n");
      } else if (orden == "QUIT") {
        c.Escribir("221 2.0.0 Adios\r\n");
        break;
      } else if (orden == "RSET" || orden == "NOOP") {
        c.Escribir("250 2.0.0 Vale\r\n");
      } else {
        c.Escribir("502 5.5.2 Orden desconocida\r\n");
      }
    }
  }
  std::lock_guard<std::mutex> l(mutex_);
  sesiones_.push_back(std::move(s));
  cambio_.notify_all();
}

// Binds to port 0 to get a free loopback port, then closes the socket without listening. It
// returns 0 if any step fails.
int PuertoCerrado() {
  int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in dir{};
  dir.sin_family = AF_INET;
  dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof dir;
  int puerto = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo) == 0)
    puerto = ntohs(dir.sin_port);
  if (fd >= 0) close(fd);
  return puerto;
}

}  // namespace prueba
