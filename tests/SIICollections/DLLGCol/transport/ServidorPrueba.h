// Servidor HTTPS de pruebas en 127.0.0.1 (cpp-httplib): un certificado de servidor de la PKI de
// pruebas, certificado de cliente exigido o no, y un manejador que pone cada prueba. Anota cada
// petición recibida con el certificado que presentó el cliente.
#pragma once
#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AutoridadPruebas.h"
#include "crypto/AlmacenCertificados.h"

namespace prueba {

struct PeticionRecibida {
  std::string ruta;
  std::string tipoContenido;
  std::string soapAction;
  std::string cuerpo;
  std::string nombreCliente;  // nombre simple del certificado de cliente ("" sin certificado)
  vb::Fecha caducidadCliente;
};

class ServidorHttps {
public:
  using Manejador = std::function<void(const httplib::Request&, httplib::Response&)>;

  // "autoridadClientes": si no es nula, se exige un certificado de cliente emitido por ella.
  ServidorHttps(const pkipruebas::ParCertificado& servidor, const pkipruebas::ParCertificado* autoridadClientes)
      : servidor_([&](SSL_CTX& ctx) {
          if (SSL_CTX_use_certificate(&ctx, servidor.cert.get()) != 1 ||
              SSL_CTX_use_PrivateKey(&ctx, servidor.clave.get()) != 1)
            return false;
          if (autoridadClientes) {
            X509_STORE* almacen = X509_STORE_new();
            X509_STORE_add_cert(almacen, autoridadClientes->cert.get());
            SSL_CTX_set_cert_store(&ctx, almacen);
            SSL_CTX_set_verify(&ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
          }
          return true;
        }) {
    servidor_.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      PeticionRecibida r;
      r.ruta = req.path;
      r.tipoContenido = req.get_header_value("Content-Type");
      r.soapAction = req.get_header_value("SOAPAction");
      r.cuerpo = req.body;
      if (req.ssl) {
        if (X509* c = SSL_get1_peer_certificate(req.ssl)) {
          r.nombreCliente = certificados::NombreSimple(c);
          r.caducidadCliente = certificados::FechaLocal(X509_get0_notAfter(c));
          X509_free(c);
        }
      }
      Manejador m;
      {
        std::lock_guard<std::mutex> l(mutex_);
        recibidas_.push_back(r);
        m = manejador_;
      }
      if (m) m(req, res);
    });
    puerto_ = servidor_.bind_to_any_port("127.0.0.1");
    if (puerto_ <= 0) throw std::runtime_error("el servidor de pruebas no pudo escuchar");
    hilo_ = std::thread([this] { servidor_.listen_after_bind(); });
    // stop() sólo detiene un servidor que ya escucha: se espera a que el hilo haya empezado.
    for (int i = 0; !servidor_.is_running(); ++i) {
      if (i > 10000) throw std::runtime_error("el servidor de pruebas no arrancó");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  ~ServidorHttps() {
    servidor_.stop();
    if (hilo_.joinable()) hilo_.join();
  }

  void Responder(Manejador m) {
    std::lock_guard<std::mutex> l(mutex_);
    manejador_ = std::move(m);
  }

  // Respuesta fija con su código.
  void Responder(int estado, std::string cuerpo, std::string tipo = "text/xml; charset=utf-8") {
    Responder([=](const httplib::Request&, httplib::Response& res) {
      res.status = estado;
      res.set_content(cuerpo, tipo.c_str());
    });
  }

  std::vector<PeticionRecibida> Recibidas() {
    std::lock_guard<std::mutex> l(mutex_);
    return recibidas_;
  }

  int Puerto() const { return puerto_; }
  std::string Url(const std::string& ruta) const { return "https://127.0.0.1:" + std::to_string(puerto_) + ruta; }

private:
  httplib::SSLServer servidor_;
  int puerto_ = 0;
  std::thread hilo_;
  std::mutex mutex_;
  Manejador manejador_;
  std::vector<PeticionRecibida> recibidas_;
};

// Un puerto de 127.0.0.1 en el que no escucha nadie (la conexión se rechaza).
inline int PuertoCerrado() {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t largo = sizeof a;
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
    throw std::runtime_error("sin puerto libre");
  int puerto = ntohs(a.sin_port);
  ::close(s);
  return puerto;
}

}  // namespace prueba
