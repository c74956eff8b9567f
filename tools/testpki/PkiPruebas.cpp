// PKI de pruebas en disco hecha con la autoridad de pruebas: claves RSA, PKCS#12 cifrados con la
// contraseña dada y claves privadas con modo 0600.
#include "PkiPruebas.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace pkipruebas {
namespace {

namespace fs = std::filesystem;

// Seconds in a day, used for the validity margins and offsets below.
constexpr std::time_t kDia = 24 * 60 * 60;

// Vigente en `ahora` y con al menos un día por delante.
bool Vigente(X509* cert, std::time_t ahora) {
  // A null certificate counts as not current. The end must be more than one day after ahora, so a
  // certificate that expires in 12 hours is treated as stale and replaced.
  return cert && Instante(X509_get0_notBefore(cert)) <= ahora && Instante(X509_get0_notAfter(cert)) > ahora + kDia;
}

void GuardarPar(const ParCertificado& par, const std::string& certPem, const std::string& clavePem) {
  // The certificate is readable by others (0644) and the private key only by its owner (0600).
  EscribirFicheroSeguro(certPem, Pem(par.cert.get()), 0644);
  EscribirFicheroSeguro(clavePem, PemClave(par.clave.get()), 0600);
}

// Checks the password only through the MAC. d2i reads the DER as it is, the -1 length means the
// password ends at its nul, and the error queue is cleared before returning.
bool AbreConContrasena(const std::string& ruta, const std::string& contrasena) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(ruta.c_str(), "rb"), BIO_free);
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr, PKCS12_free);
  const bool abre = p12 && PKCS12_verify_mac(p12.get(), contrasena.c_str(), -1) == 1;
  ERR_clear_error();
  return abre;
}

// Ficheros de un certificado de cliente en la carpeta de clientes, con sus fechas si ya existe.
CertificadoCliente Ficheros(const std::string& carpetaClientes, const std::string& base, const std::string& cn) {
  // Builds the three paths from base. The dates are filled in only when the .pem can be read;
  // otherwise they keep their default values.
  CertificadoCliente r;
  r.nombre = cn;
  r.certPem = carpetaClientes + "/" + base + ".pem";
  r.clavePem = carpetaClientes + "/" + base + ".key";
  r.pkcs12 = carpetaClientes + "/" + base + ".p12";
  if (CertPtr cert = LeerCertificadoPem(r.certPem)) {
    r.validoDesde = Instante(X509_get0_notBefore(cert.get()));
    r.validoHasta = Instante(X509_get0_notAfter(cert.get()));
  }
  return r;
}

CertificadoCliente Emitir(const AutoridadPruebas& ca, const std::string& carpetaClientes,
                          const DatosCertificadoCliente& datos, const std::string& contrasena) {
  // The base must be non-empty and contain neither '/' nor "..", so the three files stay inside
  // carpetaClientes.
  if (datos.base.empty() || datos.base.find('/') != std::string::npos || datos.base.find("..") != std::string::npos)
    throw std::runtime_error("PKI de pruebas: nombre de fichero no válido: " + datos.base);
  // The copy keeps the DatosCertificado part of datos. servidor is then forced off, so only client
  // certificates come out.
  DatosCertificado d = datos;
  d.servidor = false;
  const ParCertificado par = ca.Emitir(d);
  const std::string ruta = carpetaClientes + "/" + datos.base;
  GuardarPar(par, ruta + ".pem", ruta + ".key");
  // The PKCS#12 is named after cn, or after base when cn is empty, and carries the CA certificate
  // in its chain.
  EscribirFicheroSeguro(ruta + ".p12", Pkcs12(par, contrasena, &ca.Ca(), datos.cn.empty() ? datos.base : datos.cn),
                        0600);
  // Re-reads the freshly written .pem, so the returned dates are the ones stored on disk.
  return Ficheros(carpetaClientes, datos.base, datos.cn);
}

}  // namespace

// Local midnight `dias` days after t's local day. mktime normalises an overflowing tm_mday, so Jan
// 31 + 1 becomes Feb 1. tm_isdst = -1 lets mktime pick daylight saving for that date.
std::time_t MedianocheLocal(std::time_t t, int dias) {
  struct tm tm {};
  localtime_r(&t, &tm);
  tm.tm_hour = 0;
  tm.tm_min = 0;
  tm.tm_sec = 0;
  tm.tm_mday += dias;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

PkiPruebas CrearPkiPruebas(const std::string& carpeta, const OpcionesPki& opciones) {
  // An empty password is rejected before any file is touched.
  if (opciones.contrasenaPkcs12.empty()) throw std::runtime_error("PKI de pruebas: falta la contraseña de los PKCS#12");
  const std::time_t ahora = opciones.ahora ? opciones.ahora : std::time(nullptr);
  PkiPruebas pki;
  pki.carpeta = carpeta;
  pki.caCertPem = carpeta + "/ca.pem";
  pki.caClavePem = carpeta + "/ca.key";
  pki.servidorCertPem = carpeta + "/servidor.pem";
  pki.servidorClavePem = carpeta + "/servidor.key";
  const std::string clientes = carpeta + "/clientes";
  std::error_code ec;
  // create_directories also creates `carpeta` itself, and it succeeds when the folders already
  // exist.
  fs::create_directories(clientes, ec);
  if (ec) throw std::runtime_error("PKI de pruebas: no se puede crear " + clientes + ": " + ec.message());

  // 1. La CA (se conserva si sigue vigente y su clave es la suya).
  ParCertificado guardada;
  // Without reutilizar, guardada stays empty, so a new CA is always made.
  if (opciones.reutilizar) guardada = {LeerClavePem(pki.caClavePem), LeerCertificadoPem(pki.caCertPem)};
  // The short-circuit means X509_check_private_key runs only when both parts were read and the
  // certificate is still current.
  const bool nuevaCa = !guardada.cert || !guardada.clave || !Vigente(guardada.cert.get(), ahora) ||
                       X509_check_private_key(guardada.cert.get(), guardada.clave.get()) != 1;
  // Clears any error left by the key check, so it cannot leak into a later message.
  ERR_clear_error();
  const AutoridadPruebas ca =
      nuevaCa ? AutoridadPruebas("VelmorixSII CA de pruebas", TipoClave::Rsa, ahora) : AutoridadPruebas(guardada);
  // Only a new CA is written to disk. A reused CA's files are left as they are.
  if (nuevaCa) GuardarPar(ca.Ca(), pki.caCertPem, pki.caClavePem);

  // 2. El servidor: localhost y 127.0.0.1.
  CertPtr servidor = nuevaCa ? nullptr : LeerCertificadoPem(pki.servidorCertPem);
  if (!Vigente(servidor.get(), ahora) || !fs::exists(pki.servidorClavePem)) {
    DatosCertificado d;
    d.cn = "localhost";
    d.ou = "Simulador de la agencia";
    d.o = "VelmorixSII";
    d.desde = ahora - kDia;
    // The server certificate is valid from one day back to 730 days ahead.
    d.hasta = ahora + 730 * kDia;
    d.servidor = true;
    GuardarPar(ca.Emitir(d), pki.servidorCertPem, pki.servidorClavePem);
  }

  // 3. Los clientes. El válido se conserva (es el que se instala en el almacén).
  const std::string base = opciones.nifTitular + " " + opciones.nombreTitular;
  auto datos = [&](const std::string& fichero, const std::string& sufijo, std::time_t desde, std::time_t hasta) {
    DatosCertificadoCliente d;
    d.base = fichero;
    d.cn = base + sufijo;
    d.ou = "Certificado de pruebas";
    d.o = opciones.nombreTitular;
    d.numeroSerieSujeto = opciones.nifTitular;
    d.desde = desde;
    d.hasta = hasta;
    return d;
  };
  // The valid client is reused only when the CA was reused, the certificate is current, the key
  // file exists and the .p12 opens with the current password. A changed password therefore forces
  // a new certificate.
  CertPtr valido = nuevaCa ? nullptr : LeerCertificadoPem(clientes + "/valido.pem");
  if (Vigente(valido.get(), ahora) && fs::exists(clientes + "/valido.key") &&
      AbreConContrasena(clientes + "/valido.p12", opciones.contrasenaPkcs12)) {
    pki.valido = Ficheros(clientes, "valido", base);
  } else {
    pki.valido = Emitir(ca, clientes, datos("valido", "", ahora - kDia, ahora + 730 * kDia), opciones.contrasenaPkcs12);
  }
  const std::time_t hoy = MedianocheLocal(ahora, 0);
  const std::time_t manana = MedianocheLocal(ahora, 1);
  // The three date cases are reissued on every run, so they move with ahora. caducado ends at hoy
  // - 1, which is 23:59:59 on the previous local day.
  pki.caducado =
      Emitir(ca, clientes, datos("caducado", " CADUCADO", hoy - 60 * kDia, hoy - 1), opciones.contrasenaPkcs12);
  // caduca-hoy ends at 23:59:59 local time today. With less than a day left it would fail Vigente.
  pki.caducaHoy =
      Emitir(ca, clientes, datos("caduca-hoy", " CADUCA HOY", ahora - 30 * kDia, manana - 1), opciones.contrasenaPkcs12);
  // pendiente only starts at the next local midnight, so it is not yet valid now.
  pki.pendiente =
      Emitir(ca, clientes, datos("pendiente", " PENDIENTE", manana, manana + 365 * kDia), opciones.contrasenaPkcs12);
  return pki;
}

CertificadoCliente EmitirCertificadoCliente(const PkiPruebas& pki, const DatosCertificadoCliente& datos,
                                            const std::string& contrasenaPkcs12) {
  // Reads the CA from disk on every call. The AutoridadPruebas constructor then checks that the
  // key matches the certificate.
  ParCertificado ca{LeerClavePem(pki.caClavePem), LeerCertificadoPem(pki.caCertPem)};
  if (!ca.cert || !ca.clave) throw std::runtime_error("PKI de pruebas: no se puede leer la CA de " + pki.carpeta);
  return Emitir(AutoridadPruebas(ca), pki.carpeta + "/clientes", datos, contrasenaPkcs12);
}

}  // namespace pkipruebas
