// Autoridad de certificación de pruebas en memoria, con la API de OpenSSL: emite certificados de
// servidor (localhost, 127.0.0.1, ::1) y de cliente con los nombres y fechas que se pidan, y los
// exporta a PEM y PKCS#12. La usan la PKI en disco del simulador (PkiPruebas) y las pruebas.
#pragma once
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <ctime>
#include <memory>
#include <string>
#include <sys/types.h>

namespace pkipruebas {

using ClavePtr = std::shared_ptr<EVP_PKEY>;
using CertPtr = std::shared_ptr<X509>;

struct ParCertificado {
  ClavePtr clave;
  CertPtr cert;
};

// Las claves de los certificados emitidos son del mismo tipo que la de la autoridad.
enum class TipoClave {
  Rsa,  // RSA de 2048 bits: lo que instala un usuario real
  Ec,   // EC P-256: mucho más rápida de generar, para las pruebas que emiten muchas
};

struct DatosCertificado {
  std::string cn, ou, o, email;    // partes del sujeto (además de C=ES); las vacías no se ponen
  std::string numeroSerieSujeto;   // serialNumber del sujeto (p. ej. el NIF); vacío: no se pone
  std::string correoAlternativo;   // e-mail en el nombre alternativo (sólo clientes)
  std::time_t desde = 0;           // 0: hace un día
  std::time_t hasta = 0;           // 0: dentro de un año
  bool servidor = false;           // uso de servidor para localhost, 127.0.0.1 y ::1; si no, de cliente
};

class AutoridadPruebas {
public:
  // Autoridad nueva, vigente desde un día antes de `ahora` (0: la hora del sistema) y diez años.
  explicit AutoridadPruebas(const std::string& cn = "VelmorixSII CA de pruebas", TipoClave tipo = TipoClave::Ec,
                            std::time_t ahora = 0);
  // Autoridad ya hecha (p. ej. leída de ca.pem y ca.key).
  explicit AutoridadPruebas(ParCertificado ca);

  const ParCertificado& Ca() const { return ca_; }
  ParCertificado Emitir(const DatosCertificado& datos) const;

private:
  ParCertificado ca_;
};

std::string Pem(X509* cert);
std::string PemClave(EVP_PKEY* clave);  // sin cifrar
// PKCS#12 (DER) cifrado con la contraseña; con `ca`, la lleva en la cadena.
std::string Pkcs12(const ParCertificado& par, const std::string& contrasena, const ParCertificado* ca = nullptr,
                   const std::string& nombre = "prueba");

// Escribe el fichero creándolo ya con `modo` (0600 para claves), para que nunca quede legible por otros.
void EscribirFicheroSeguro(const std::string& ruta, const std::string& contenido, mode_t modo);
// Lectura de un PEM; nulo si el fichero falta o no se entiende.
CertPtr LeerCertificadoPem(const std::string& ruta);
ClavePtr LeerClavePem(const std::string& ruta);

// Instante de un ASN1_TIME (0 si no se entiende).
std::time_t Instante(const ASN1_TIME* t);

}  // namespace pkipruebas
