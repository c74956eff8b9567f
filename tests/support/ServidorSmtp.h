// Servidor SMTP mínimo para las pruebas, sólo en 127.0.0.1: saluda, atiende EHLO, STARTTLS (con
// un certificado de prueba creado al vuelo), AUTH PLAIN/LOGIN, MAIL, RCPT y DATA, y anota cada
// sesión para que la prueba la examine.
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace prueba {

// CA de prueba y certificado de servidor para 127.0.0.1 y localhost firmado por ella, en PEM.
struct CertificadosPrueba {
  std::string ficheroCA;
  std::string ficheroCertificado;
  std::string ficheroClave;
};
CertificadosPrueba CrearCertificadosPrueba(const std::string& carpeta);

struct SesionSmtp {
  std::vector<std::string> ordenes;  // órdenes recibidas, sin credenciales
  bool tls = false;                  // se negoció TLS
  bool authRecibido = false;
  bool authSinTls = false;           // llegó un AUTH por la conexión sin cifrar
  std::string usuario;
  std::string clave;
  std::string remitente;             // de MAIL FROM, sin "<>"
  std::vector<std::string> destinatarios;
  std::string datos;                 // el mensaje, sin el relleno de puntos ni el "." final
};

class ServidorSmtp {
public:
  struct Opciones {
    bool ofrecerStartTls = true;
    bool rechazarAuth = false;
  };
  ServidorSmtp(const CertificadosPrueba& certificados, Opciones opciones);
  ~ServidorSmtp();
  ServidorSmtp(const ServidorSmtp&) = delete;
  ServidorSmtp& operator=(const ServidorSmtp&) = delete;

  int Puerto() const { return puerto_; }
  // Espera a que terminen n sesiones (con un límite de seguridad) y las devuelve.
  std::vector<SesionSmtp> Sesiones(size_t n);

private:
  void Bucle();
  void Atender(int fd);

  CertificadosPrueba certificados_;
  Opciones opciones_;
  int escucha_ = -1;
  int aviso_[2] = {-1, -1};  // tubería para despertar al bucle al parar
  int puerto_ = 0;
  void* ctx_ = nullptr;      // SSL_CTX*
  std::thread hilo_;
  std::mutex mutex_;
  std::condition_variable cambio_;
  std::vector<SesionSmtp> sesiones_;
};

// Un puerto de 127.0.0.1 en el que no escucha nadie.
int PuertoCerrado();

}  // namespace prueba
