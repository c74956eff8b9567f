// Almacenes de certificados de cliente de la instalación: una carpeta por almacén
// (<instalación>/certs/<Almacén>/) con un PKCS#12 por certificado y su PEM público al lado, para
// listar sin contraseña. La contraseña del PKCS#12 se guarda cifrada (crypto/Secretos.h).
//   <huella>.pem    certificado público (lo que se lista)
//   <huella>.p12    certificado y clave privada, modo 0600
//   <huella>.clave  contraseña del .p12 cifrada, modo 0600 (si falta, el .p12 no tiene contraseña)
// La huella es el SHA-1 del certificado en hexadecimal y mayúsculas.
#pragma once
#include <openssl/types.h>
#include <openssl/x509.h>

#include <optional>
#include <string>
#include <vector>

#include "vb/Fecha.h"

namespace certificados {

// Contexto con el que se cifra la contraseña de un certificado: la liga a su fichero ".clave".
std::string ContextoClave(const std::string& rutaClave);

struct Certificado {
  std::string nombreSimple;  // CN del sujeto; si no, OU, O o correo; "" si no tiene ninguno
  vb::Fecha validoDesde;     // hora local
  vb::Fecha caducidad;       // hora local del último instante válido
  std::string huella;
  std::string rutaPem;
  std::string rutaPkcs12;
  std::string rutaClave;
};

// Carpeta de un almacén, con barra final (resuelta sin distinguir mayúsculas). Un nombre vacío o
// con separadores o ".." lanza vb::VbError 52.
std::string CarpetaAlmacen(const std::string& almacen);

// Certificados del almacén en el orden de sus ficheros. Un almacén que no existe lanza
// vb::VbError 76; un PEM que no se puede leer no es un certificado del almacén.
std::vector<Certificado> Listar(const std::string& almacen);

// El certificado de ese nombre simple (sin distinguir mayúsculas) que se presentaría en "ahora":
// entre los vigentes, el que caduca el último; si no hay ninguno vigente, el que caduca el último.
std::optional<Certificado> Elegir(const std::string& almacen, const std::string& nombre, vb::Fecha ahora);

// Certificado, clave privada y cadena de un PKCS#12 ya abierto. Sólo se mueve.
class Identidad {
public:
  Identidad() = default;
  Identidad(X509* certificado, EVP_PKEY* clave, STACK_OF(X509) * cadena);
  ~Identidad();
  Identidad(Identidad&& o) noexcept;
  Identidad& operator=(Identidad&& o) noexcept;
  Identidad(const Identidad&) = delete;
  Identidad& operator=(const Identidad&) = delete;
  X509* Certificado() const { return certificado_; }
  EVP_PKEY* Clave() const { return clave_; }
  STACK_OF(X509) * Cadena() const { return cadena_; }

private:
  void Liberar();
  X509* certificado_ = nullptr;
  EVP_PKEY* clave_ = nullptr;
  STACK_OF(X509)* cadena_ = nullptr;
};

// Abre el PKCS#12 de un certificado del almacén con su contraseña guardada. Si no se puede (falta
// el fichero, la contraseña no vale, no lleva clave privada) lanza vb::VbError -2147024891
// "Acceso denegado."; la contraseña nunca aparece en el error.
Identidad AbrirIdentidad(const Certificado& certificado);

// Añade un PKCS#12 (sus bytes) al almacén: comprueba la contraseña y que lleve certificado y clave,
// y escribe .p12, .pem y .clave. Devuelve la huella. Un PKCS#12 que no abre lanza vb::VbError.
std::string Importar(const std::string& almacen, const std::string& pkcs12, const std::string& contrasena);

// Fichero opcional de autoridades de confianza añadidas a las del sistema: <instalación>/certs/ca.pem.
std::string RutaFicheroCa();
// Autoridades de confianza sólo para servidores de bucle local (la CA de pruebas del simulador de
// la demostración): <instalación>/certs/ca-local.pem. Nunca valen para un servidor de fuera.
std::string RutaFicheroCaLocal();

// Nombre simple del sujeto y fecha local de un tiempo ASN.1.
std::string NombreSimple(X509* certificado);
vb::Fecha FechaLocal(const ASN1_TIME* tiempo);

}  // namespace certificados
