// PKI de pruebas con la API de OpenSSL: claves RSA, certificados X.509 v3 firmados por una CA
// propia, PKCS#12 cifrados con la contraseña dada. Las claves privadas se escriben con modo 0600.
#include "PkiPruebas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace agencia {
namespace {

namespace fs = std::filesystem;

// These deleters let each unique_ptr release its OpenSSL object on every exit path, including when
// FalloOpenSsl throws partway through building a certificate.
struct LiberaX509 { void operator()(X509* p) const { X509_free(p); } };
struct LiberaClave { void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); } };
struct LiberaBio { void operator()(BIO* p) const { BIO_free_all(p); } };
struct LiberaP12 { void operator()(PKCS12* p) const { PKCS12_free(p); } };
struct LiberaExt { void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); } };
// sk_X509_pop_free frees the stack and calls X509_free on each element. Every certificate pushed
// into it must therefore carry its own reference (see GuardarPkcs12).
struct LiberaPila { void operator()(STACK_OF(X509)* p) const { sk_X509_pop_free(p, X509_free); } };
using X509Ptr = std::unique_ptr<X509, LiberaX509>;
using ClavePtr = std::unique_ptr<EVP_PKEY, LiberaClave>;
using BioPtr = std::unique_ptr<BIO, LiberaBio>;
using P12Ptr = std::unique_ptr<PKCS12, LiberaP12>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, LiberaExt>;
using PilaPtr = std::unique_ptr<STACK_OF(X509), LiberaPila>;

// This is one day in seconds (86400). It backdates the start of each certificate and sets the
// safety margin in Vigente.
constexpr std::time_t kDia = 24 * 60 * 60;
constexpr int kBitsRsa = 2048;

// Drains the whole OpenSSL error queue and joins the entries with "; ", so the exception carries
// every queued reason and the queue is empty for the next call. With an empty queue, only the
// prefix and `que` appear.
[[noreturn]] void FalloOpenSsl(const std::string& que) {
  std::string detalle;
  unsigned long e;
  while ((e = ERR_get_error()) != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    if (!detalle.empty()) detalle += "; ";
    detalle += buf;
  }
  throw std::runtime_error("PKI de pruebas: " + que + (detalle.empty() ? "" : ": " + detalle));
}

// EVP_RSA_gen returns null on failure. That is turned into an exception, so callers never receive
// an empty key.
ClavePtr NuevaClave() {
  ClavePtr clave(EVP_RSA_gen(kBitsRsa));
  if (!clave) FalloOpenSsl("no se pudo generar la clave RSA");
  return clave;
}

// Empty values are skipped so that optional subject parts such as OU, email or serialNumber leave
// no empty entry. A length of -1 lets OpenSSL measure the C string, and loc -1 with set 0 appends
// a new entry at the end, so parts appear in call order.
void AnadirParteNombre(X509_NAME* nombre, const char* campo, const std::string& valor) {
  if (valor.empty()) return;
  if (!X509_NAME_add_entry_by_txt(nombre, campo, MBSTRING_UTF8,
                                  reinterpret_cast<const unsigned char*>(valor.c_str()), -1, -1, 0))
    FalloOpenSsl(std::string("no se pudo poner ") + campo + " en el sujeto");
}

// The context names both issuer and subject, so values like "hash" and "keyid:always" can compute
// the subject and authority key identifiers. The nodb form means no configuration database is
// consulted.
void AnadirExtension(X509* cert, X509* emisor, int nid, const char* valor) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, emisor, cert, nullptr, nullptr, 0);
  ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor));
  if (!ext || !X509_add_ext(cert, ext.get(), -1)) FalloOpenSsl(std::string("extensión ") + valor);
}

// Número de serie aleatorio de 64 bits positivo.
void PonerSerie(X509* cert) {
  // An 8-byte buffer gives a 64-bit serial.
  unsigned char bytes[8];
  if (RAND_bytes(bytes, sizeof bytes) != 1) FalloOpenSsl("sin aleatoriedad para el número de serie");
  // Clearing the top bit of the first big-endian byte keeps the number non-negative. For example,
  // a first byte of 0xC3 becomes 0x43.
  bytes[0] &= 0x7f;
  std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(bytes, sizeof bytes, nullptr), BN_free);
  // The integer is written into the serial number the certificate already holds, so nothing else
  // has to be attached to the certificate.
  if (!bn || !BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert))) FalloOpenSsl("número de serie");
}

// Empty strings here are left out of the subject by AnadirParteNombre.
struct Sujeto {
  std::string cn, ou, o, email, numeroSerie;
};

// Certificado firmado por `emisor` con `claveEmisor`; sin emisor es autofirmado (la CA).
X509Ptr NuevoCertificado(EVP_PKEY* clave, const Sujeto& sujeto, std::time_t desde, std::time_t hasta, X509* emisor,
                         EVP_PKEY* claveEmisor, const std::vector<std::pair<int, const char*>>& extensiones) {
  X509Ptr cert(X509_new());
  // The value 2 selects X.509 v3, which is required for the extensions added below.
  if (!cert || !X509_set_version(cert.get(), 2)) FalloOpenSsl("certificado nuevo");
  PonerSerie(cert.get());
  if (!ASN1_TIME_set(X509_getm_notBefore(cert.get()), desde) || !ASN1_TIME_set(X509_getm_notAfter(cert.get()), hasta))
    FalloOpenSsl("fechas de validez");
  if (!X509_set_pubkey(cert.get(), clave)) FalloOpenSsl("clave pública");
  X509_NAME* nombre = X509_get_subject_name(cert.get());
  // The call order fixes the subject order: C, O, OU, serialNumber, CN, emailAddress. The country
  // is always ES.
  AnadirParteNombre(nombre, "C", "ES");
  AnadirParteNombre(nombre, "O", sujeto.o);
  AnadirParteNombre(nombre, "OU", sujeto.ou);
  AnadirParteNombre(nombre, "serialNumber", sujeto.numeroSerie);
  AnadirParteNombre(nombre, "CN", sujeto.cn);
  AnadirParteNombre(nombre, "emailAddress", sujeto.email);
  // With no issuer, the certificate names itself as issuer, derives its extensions from itself,
  // and is signed with its own key. This is how the CA is built.
  X509* firmante = emisor ? emisor : cert.get();
  if (!X509_set_issuer_name(cert.get(), X509_get_subject_name(firmante))) FalloOpenSsl("emisor");
  for (const auto& [nid, valor] : extensiones) AnadirExtension(cert.get(), firmante, nid, valor);
  // Signing comes last because any change to the certificate after X509_sign would invalidate the
  // signature.
  if (!X509_sign(cert.get(), claveEmisor ? claveEmisor : clave, EVP_sha256())) FalloOpenSsl("firma");
  return cert;
}

// The file is unlinked first because O_CREAT applies `modo` only when it creates the file; an
// existing file would otherwise keep its old permissions. The fchmod afterwards sets exactly
// `modo`, whatever the umask removed at creation.
void EscribirSeguro(const std::string& ruta, const std::string& contenido, mode_t modo) {
  // Se crea con el modo ya puesto para que la clave no quede nunca legible por otros.
  ::unlink(ruta.c_str());
  int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modo);
  if (fd < 0) throw std::runtime_error("PKI de pruebas: no se puede escribir " + ruta);
  size_t hecho = 0;
  // write may accept fewer bytes than asked, so the loop continues from `hecho` until everything
  // is written. A zero or negative result aborts with the descriptor closed.
  while (hecho < contenido.size()) {
    ssize_t n = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("PKI de pruebas: error al escribir " + ruta);
    }
    hecho += static_cast<size_t>(n);
  }
  ::fchmod(fd, modo);
  if (::close(fd) != 0) throw std::runtime_error("PKI de pruebas: error al cerrar " + ruta);
}

// BIO_get_mem_data yields a pointer into the memory BIO plus a length, not a terminated string.
// The std::string copies those bytes before the BIO is freed.
std::string TextoBio(BIO* bio) {
  char* datos = nullptr;
  long n = BIO_get_mem_data(bio, &datos);
  return std::string(datos, static_cast<size_t>(n));
}

void GuardarCertificado(X509* cert, const std::string& ruta) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || !PEM_write_bio_X509(bio.get(), cert)) FalloOpenSsl("PEM del certificado");
  // Certificates are public and written with mode 0644.
  EscribirSeguro(ruta, TextoBio(bio.get()), 0644);
}

void GuardarClave(EVP_PKEY* clave, const std::string& ruta) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  // The null cipher and password arguments write the private key unencrypted. That is why the file
  // gets mode 0600.
  if (!bio || !PEM_write_bio_PrivateKey(bio.get(), clave, nullptr, nullptr, 0, nullptr, nullptr))
    FalloOpenSsl("PEM de la clave");
  EscribirSeguro(ruta, TextoBio(bio.get()), 0600);
}

void GuardarPkcs12(X509* cert, EVP_PKEY* clave, X509* ca, const std::string& nombre, const std::string& contrasena,
                   const std::string& ruta) {
  PilaPtr cadena(sk_X509_new_null());
  // X509_up_ref gives the stack its own reference to `ca`, because LiberaPila frees every element.
  // Without it, the caller's CA would be released twice. The CA travels inside the PKCS#12 as the
  // chain of the client certificate.
  if (!cadena || !X509_up_ref(ca) || !sk_X509_push(cadena.get(), ca)) FalloOpenSsl("cadena del PKCS#12");
  // Algoritmos por omisión de OpenSSL 3: AES-256 con PBKDF2 y MAC SHA-256.
  P12Ptr p12(PKCS12_create(contrasena.c_str(), nombre.c_str(), clave, cert, cadena.get(), 0, 0, 0, 0, 0));
  // The zero arguments to PKCS12_create select the library defaults for algorithms, iteration
  // counts, MAC iterations and key type.
  if (!p12) FalloOpenSsl("PKCS#12");
  BioPtr bio(BIO_new(BIO_s_mem()));
  // i2d_PKCS12_bio writes binary DER, so this file is binary, unlike the PEM files.
  if (!bio || i2d_PKCS12_bio(bio.get(), p12.get()) != 1) FalloOpenSsl("DER del PKCS#12");
  EscribirSeguro(ruta, TextoBio(bio.get()), 0600);
}

// Returns null when the file is missing or is not a PEM certificate. Callers treat that as "must
// be created again".
X509Ptr LeerCertificado(const std::string& ruta) {
  BioPtr bio(BIO_new_file(ruta.c_str(), "r"));
  if (!bio) return nullptr;
  return X509Ptr(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

ClavePtr LeerClave(const std::string& ruta) {
  BioPtr bio(BIO_new_file(ruta.c_str(), "r"));
  if (!bio) return nullptr;
  return ClavePtr(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
}

// Returns 0 when the ASN.1 time cannot be converted. timegm reads the broken-down time as UTC,
// matching how certificate times are stored.
std::time_t Fecha(const ASN1_TIME* t) {
  struct tm tm {};
  if (!ASN1_TIME_to_tm(t, &tm)) return 0;
  return timegm(&tm);
}

// Vigente en `ahora` y con al menos un día por delante.
bool Vigente(X509* cert, std::time_t ahora) {
  // A null certificate is never valid. A certificate that ends within the next 86400 seconds also
  // counts as not valid, so it is reissued rather than kept.
  return cert && Fecha(X509_get0_notBefore(cert)) <= ahora && Fecha(X509_get0_notAfter(cert)) > ahora + kDia;
}

// Only the MAC is checked against the password. A missing or unparsable file gives false.
// ERR_clear_error drops parse errors so they do not show up in a later FalloOpenSsl message.
bool AbreConContrasena(const std::string& ruta, const std::string& contrasena) {
  BioPtr bio(BIO_new_file(ruta.c_str(), "rb"));
  if (!bio) return false;
  P12Ptr p12(d2i_PKCS12_bio(bio.get(), nullptr));
  ERR_clear_error();
  return p12 && PKCS12_verify_mac(p12.get(), contrasena.c_str(), -1) == 1;
}

// These extensions mark an end-entity certificate for signing, key encipherment, TLS client
// authentication and email. The authority key identifier points at the CA's subject key
// identifier.
const std::vector<std::pair<int, const char*>> kExtCliente = {
    {NID_basic_constraints, "critical,CA:FALSE"},
    {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
    {NID_ext_key_usage, "clientAuth,emailProtection"},
    {NID_subject_key_identifier, "hash"},
    {NID_authority_key_identifier, "keyid:always"},
};

CertificadoCliente Emitir(X509* ca, EVP_PKEY* claveCa, const std::string& carpetaClientes,
                          const DatosCertificadoCliente& datos, const std::string& contrasena) {
  // `base` becomes part of three file names under carpetaClientes. Rejecting '/' and ".." keeps
  // those files inside that folder.
  if (datos.base.empty() || datos.base.find('/') != std::string::npos || datos.base.find("..") != std::string::npos)
    throw std::runtime_error("PKI de pruebas: nombre de fichero no válido: " + datos.base);
  // A fresh key on each call means .pem, .key and .p12 are always replaced together and always
  // match.
  ClavePtr clave = NuevaClave();
  Sujeto sujeto{datos.cn, datos.ou, datos.o, datos.email, datos.numeroSerieSujeto};
  X509Ptr cert = NuevoCertificado(clave.get(), sujeto, datos.desde, datos.hasta, ca, claveCa, kExtCliente);
  CertificadoCliente r;
  r.nombre = datos.cn;
  r.certPem = carpetaClientes + "/" + datos.base + ".pem";
  r.clavePem = carpetaClientes + "/" + datos.base + ".key";
  r.pkcs12 = carpetaClientes + "/" + datos.base + ".p12";
  r.validoDesde = datos.desde;
  r.validoHasta = datos.hasta;
  GuardarCertificado(cert.get(), r.certPem);
  GuardarClave(clave.get(), r.clavePem);
  // The friendly name falls back to the file base when the CN is empty.
  GuardarPkcs12(cert.get(), clave.get(), ca, datos.cn.empty() ? datos.base : datos.cn, contrasena, r.pkcs12);
  return r;
}

// Only builds the three paths and reads the dates. The key and PKCS#12 files are not opened here.
// If the certificate cannot be read, validoDesde and validoHasta keep their default values.
CertificadoCliente Existente(const std::string& carpetaClientes, const std::string& base, const std::string& cn) {
  CertificadoCliente r;
  r.nombre = cn;
  r.certPem = carpetaClientes + "/" + base + ".pem";
  r.clavePem = carpetaClientes + "/" + base + ".key";
  r.pkcs12 = carpetaClientes + "/" + base + ".p12";
  X509Ptr cert = LeerCertificado(r.certPem);
  if (cert) {
    r.validoDesde = Fecha(X509_get0_notBefore(cert.get()));
    r.validoHasta = Fecha(X509_get0_notAfter(cert.get()));
  }
  return r;
}

}  // namespace

// Returns local midnight `dias` days after t. Day overflow is normalised by mktime, and tm_isdst =
// -1 lets mktime choose the daylight-saving offset. For example, 15:30 with dias 1 gives 00:00 of
// the next local day.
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
  // The password is required because every client PKCS#12 is encrypted with it. An opciones.ahora
  // of 0 means the current time.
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
  // The error_code overload turns a failure into this function's own exception, which includes the
  // path.
  fs::create_directories(clientes, ec);
  if (ec) throw std::runtime_error("PKI de pruebas: no se puede crear " + clientes + ": " + ec.message());

  // 1. La CA (se conserva si sigue vigente).
  X509Ptr ca = opciones.reutilizar ? LeerCertificado(pki.caCertPem) : nullptr;
  // The key is read only when a certificate was read. ERR_clear_error then discards the errors
  // left by failed reads.
  ClavePtr claveCa = ca ? LeerClave(pki.caClavePem) : nullptr;
  ERR_clear_error();
  // The CA is kept only if reuse was asked for, both files were read, it is valid with a day's
  // margin, and the key matches the certificate. Otherwise a new key and certificate replace both
  // files.
  bool nuevaCa = !ca || !claveCa || !Vigente(ca.get(), ahora) || X509_check_private_key(ca.get(), claveCa.get()) != 1;
  if (nuevaCa) {
    claveCa = NuevaClave();
    // The CA is valid for ten years, starting one day before `ahora`, so it is already valid at
    // `ahora`.
    ca = NuevoCertificado(claveCa.get(), {"VelmorixSII CA de pruebas", "Pruebas", "VelmorixSII", "", ""}, ahora - kDia,
                          ahora + 3650 * kDia, nullptr, nullptr,
                          {{NID_basic_constraints, "critical,CA:TRUE"},
                           {NID_key_usage, "critical,keyCertSign,cRLSign"},
                           {NID_subject_key_identifier, "hash"}});
    GuardarCertificado(ca.get(), pki.caCertPem);
    GuardarClave(claveCa.get(), pki.caClavePem);
  }

  // 2. El servidor: localhost y 127.0.0.1.
  X509Ptr servidor = nuevaCa ? nullptr : LeerCertificado(pki.servidorCertPem);
  // The server certificate is also reissued when its key file is missing, even if the certificate
  // itself is still valid.
  if (!Vigente(servidor.get(), ahora) || !fs::exists(pki.servidorClavePem)) {
    ClavePtr clave = NuevaClave();
    servidor = NuevoCertificado(clave.get(), {"localhost", "Simulador de la agencia", "VelmorixSII", "", ""},
                                ahora - kDia, ahora + 730 * kDia, ca.get(), claveCa.get(),
                                {{NID_basic_constraints, "critical,CA:FALSE"},
                                 {NID_key_usage, "critical,digitalSignature,keyEncipherment"},
                                 {NID_ext_key_usage, "serverAuth"},
                                 {NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1"},
                                 {NID_subject_key_identifier, "hash"},
                                 {NID_authority_key_identifier, "keyid:always"}});
    GuardarCertificado(servidor.get(), pki.servidorCertPem);
    GuardarClave(clave.get(), pki.servidorClavePem);
  }

  // 3. Los clientes. El válido se conserva (es el que se instala en el almacén).
  const std::string base = opciones.nifTitular + " " + opciones.nombreTitular;
  // The fields in order are: file base, CN, OU, O, empty email, and subject serial number set to
  // the holder's NIF.
  auto datos = [&](const std::string& fichero, const std::string& sufijo, std::time_t desde, std::time_t hasta) {
    return DatosCertificadoCliente{fichero,   base + sufijo, "Certificado de pruebas", opciones.nombreTitular, "",
                                   opciones.nifTitular, desde, hasta};
  };
  // The valid certificate is reused only under the old CA, with a day's margin, an existing key
  // file, and a PKCS#12 that opens with the current password. A changed password therefore
  // reissues it.
  X509Ptr valido = nuevaCa ? nullptr : LeerCertificado(clientes + "/valido.pem");
  if (Vigente(valido.get(), ahora) && fs::exists(clientes + "/valido.key") &&
      AbreConContrasena(clientes + "/valido.p12", opciones.contrasenaPkcs12)) {
    pki.valido = Existente(clientes, "valido", base);
  } else {
    pki.valido = Emitir(ca.get(), claveCa.get(), clientes, datos("valido", "", ahora - kDia, ahora + 730 * kDia),
                        opciones.contrasenaPkcs12);
  }
  // The three certificates below are reissued on every call, with dates relative to `ahora`.
  // Taking `ahora` as 10:00 on day D, caducado covers D-60 00:00 to D-1 23:59:59, caduca-hoy
  // covers D-30 10:00 to D 23:59:59, and pendiente starts at D+1 00:00.
  const std::time_t hoy = MedianocheLocal(ahora, 0);
  const std::time_t manana = MedianocheLocal(ahora, 1);
  pki.caducado = Emitir(ca.get(), claveCa.get(), clientes, datos("caducado", " CADUCADO", hoy - 60 * kDia, hoy - 1),
                        opciones.contrasenaPkcs12);
  pki.caducaHoy = Emitir(ca.get(), claveCa.get(), clientes,
                         datos("caduca-hoy", " CADUCA HOY", ahora - 30 * kDia, manana - 1), opciones.contrasenaPkcs12);
  pki.pendiente = Emitir(ca.get(), claveCa.get(), clientes,
                         datos("pendiente", " PENDIENTE", manana, manana + 365 * kDia), opciones.contrasenaPkcs12);
  return pki;
}

CertificadoCliente EmitirCertificadoCliente(const PkiPruebas& pki, const DatosCertificadoCliente& datos,
                                            const std::string& contrasenaPkcs12) {
  // The CA is read from disk, so CrearPkiPruebas must already have written it into pki.carpeta.
  X509Ptr ca = LeerCertificado(pki.caCertPem);
  ClavePtr claveCa = LeerClave(pki.caClavePem);
  if (!ca || !claveCa) FalloOpenSsl("no se puede leer la CA de " + pki.carpeta);
  return Emitir(ca.get(), claveCa.get(), pki.carpeta + "/clientes", datos, contrasenaPkcs12);
}

}  // namespace agencia
