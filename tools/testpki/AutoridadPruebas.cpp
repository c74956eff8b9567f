// Autoridad de pruebas: certificados X.509 v3 con número de serie aleatorio, firmados con SHA-256,
// y su exportación. Los errores de OpenSSL se lanzan como std::runtime_error con su detalle.
#include "AutoridadPruebas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace pkipruebas {
namespace {

// Deleters for the unique_ptr aliases below, each calling the matching OpenSSL free function.
struct LiberaBio { void operator()(BIO* p) const { BIO_free_all(p); } };
struct LiberaP12 { void operator()(PKCS12* p) const { PKCS12_free(p); } };
struct LiberaExt { void operator()(X509_EXTENSION* p) const { X509_EXTENSION_free(p); } };
// Frees each certificate in the stack and then the stack itself. This releases the extra reference
// that Pkcs12 takes on the CA certificate.
struct LiberaPila { void operator()(STACK_OF(X509)* p) const { sk_X509_pop_free(p, X509_free); } };
using BioPtr = std::unique_ptr<BIO, LiberaBio>;
using P12Ptr = std::unique_ptr<PKCS12, LiberaP12>;
using ExtPtr = std::unique_ptr<X509_EXTENSION, LiberaExt>;
using PilaPtr = std::unique_ptr<STACK_OF(X509), LiberaPila>;

constexpr std::time_t kDia = 24 * 60 * 60;
constexpr int kBitsRsa = 2048;

// Drains the whole OpenSSL error queue, oldest entry first, joining the entries with "; ". The
// queue is then empty for the next operation. It always throws.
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

ClavePtr NuevaClave(TipoClave tipo) {
  // Creates an RSA key of kBitsRsa bits or an EC key on P-256. The shared_ptr frees the key with
  // EVP_PKEY_free.
  EVP_PKEY* k = tipo == TipoClave::Rsa ? EVP_RSA_gen(kBitsRsa) : EVP_EC_gen("P-256");
  if (!k) FalloOpenSsl("no se pudo generar la clave");
  return ClavePtr(k, EVP_PKEY_free);
}

TipoClave TipoDe(EVP_PKEY* clave) {
  // Any key that is not RSA is reported as Ec.
  return EVP_PKEY_get_base_id(clave) == EVP_PKEY_RSA ? TipoClave::Rsa : TipoClave::Ec;
}

void AnadirParteNombre(X509_NAME* nombre, const char* campo, const std::string& valor) {
  // Empty values add nothing to the name, so an empty ou leaves no OU entry. With a length of -1
  // the value is read up to its terminating nul, and loc -1 appends, so the call order in
  // NuevoCertificado fixes the order of the subject name.
  if (valor.empty()) return;
  if (!X509_NAME_add_entry_by_txt(nombre, campo, MBSTRING_UTF8,
                                  reinterpret_cast<const unsigned char*>(valor.c_str()), -1, -1, 0))
    FalloOpenSsl(std::string("no se pudo poner ") + campo + " en el sujeto");
}

void AnadirExtension(X509* cert, X509* emisor, int nid, const std::string& valor) {
  X509V3_CTX ctx;
  // The issuer and subject set in the context are what let "hash" compute the subject key
  // identifier and "keyid:always" copy the issuer's key identifier. With nodb no configuration
  // database is consulted.
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, emisor, cert, nullptr, nullptr, 0);
  ExtPtr ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor.c_str()));
  // X509_add_ext adds a copy, so ExtPtr still frees the extension built here.
  if (!ext || !X509_add_ext(cert, ext.get(), -1)) FalloOpenSsl("extensión " + valor);
}

// Número de serie aleatorio de 64 bits positivo.
void PonerSerie(X509* cert) {
  // Eight random bytes. Clearing the top bit of the first byte keeps the big-endian integer
  // positive, so 0xFF… becomes 0x7F… and the serial fits in 63 bits.
  unsigned char bytes[8];
  if (RAND_bytes(bytes, sizeof bytes) != 1) FalloOpenSsl("sin aleatoriedad para el número de serie");
  bytes[0] &= 0x7f;
  std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(bytes, sizeof bytes, nullptr), BN_free);
  if (!bn || !BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert))) FalloOpenSsl("número de serie");
}

using Extensiones = std::vector<std::pair<int, std::string>>;

// Certificado de `clave` firmado por `emisor`; sin emisor es autofirmado (la autoridad).
CertPtr NuevoCertificado(EVP_PKEY* clave, const DatosCertificado& d, const ParCertificado* emisor,
                         const Extensiones& extensiones) {
  CertPtr cert(X509_new(), X509_free);
  // The version field counts from zero, so 2 means X.509 v3.
  if (!cert || !X509_set_version(cert.get(), 2)) FalloOpenSsl("certificado nuevo");
  PonerSerie(cert.get());
  if (!ASN1_TIME_set(X509_getm_notBefore(cert.get()), d.desde) || !ASN1_TIME_set(X509_getm_notAfter(cert.get()), d.hasta))
    FalloOpenSsl("fechas de validez");
  if (!X509_set_pubkey(cert.get(), clave)) FalloOpenSsl("clave pública");
  X509_NAME* nombre = X509_get_subject_name(cert.get());
  // Subject order is C, O, OU, serialNumber, CN, emailAddress, and any empty value is left out.
  AnadirParteNombre(nombre, "C", "ES");
  AnadirParteNombre(nombre, "O", d.o);
  AnadirParteNombre(nombre, "OU", d.ou);
  AnadirParteNombre(nombre, "serialNumber", d.numeroSerieSujeto);
  AnadirParteNombre(nombre, "CN", d.cn);
  AnadirParteNombre(nombre, "emailAddress", d.email);
  // Without an emisor the certificate names itself as issuer, uses itself as issuer in the
  // extension context and is signed with its own key.
  X509* firmante = emisor ? emisor->cert.get() : cert.get();
  if (!X509_set_issuer_name(cert.get(), X509_get_subject_name(firmante))) FalloOpenSsl("emisor");
  // All extensions are added before X509_sign, so the signature covers them.
  for (const auto& [nid, valor] : extensiones) AnadirExtension(cert.get(), firmante, nid, valor);
  if (!X509_sign(cert.get(), emisor ? emisor->clave.get() : clave, EVP_sha256())) FalloOpenSsl("firma");
  return cert;
}

std::string TextoBio(BIO* bio) {
  char* datos = nullptr;
  // Returns the length and a pointer into the BIO's own buffer. The bytes are copied out by
  // length, so binary DER survives and the copy stays valid after the BIO is freed.
  long n = BIO_get_mem_data(bio, &datos);
  return std::string(datos, static_cast<size_t>(n));
}

}  // namespace

AutoridadPruebas::AutoridadPruebas(const std::string& cn, TipoClave tipo, std::time_t ahora) {
  // ahora = 0 selects the current system time.
  if (!ahora) ahora = std::time(nullptr);
  DatosCertificado d;
  d.cn = cn;
  d.ou = "Pruebas";
  d.o = "VelmorixSII";
  d.desde = ahora - kDia;
  d.hasta = ahora + 3650 * kDia;
  ca_.clave = NuevaClave(tipo);
  // Root extensions: basicConstraints CA:TRUE and keyUsage limited to signing certificates and
  // CRLs, both critical. It has no authorityKeyIdentifier because it signs itself.
  ca_.cert = NuevoCertificado(ca_.clave.get(), d, nullptr,
                              {{NID_basic_constraints, "critical,CA:TRUE"},
                               {NID_key_usage, "critical,keyCertSign,cRLSign"},
                               {NID_subject_key_identifier, "hash"}});
}

// Rejects a pair that lacks either part or whose key does not match the certificate. FalloOpenSsl
// also empties the error queue that the check leaves behind.
AutoridadPruebas::AutoridadPruebas(ParCertificado ca) : ca_(std::move(ca)) {
  if (!ca_.cert || !ca_.clave || X509_check_private_key(ca_.cert.get(), ca_.clave.get()) != 1)
    FalloOpenSsl("la clave no es la de la autoridad");
}

ParCertificado AutoridadPruebas::Emitir(const DatosCertificado& datos) const {
  // Each issued key is of the same type as the CA's key.
  const TipoClave tipo = TipoDe(ca_.clave.get());
  DatosCertificado d = datos;
  const std::time_t ahora = std::time(nullptr);
  // A field left at 0 gets a default: one day before now for the start and 365 days after now for
  // the end. A caller therefore cannot ask for the instant 0 itself.
  if (!d.desde) d.desde = ahora - kDia;
  if (!d.hasta) d.hasta = ahora + 365 * kDia;
  // Una clave EC sólo firma: el cifrado de clave es cosa de RSA.
  Extensiones ext = {
      {NID_basic_constraints, "critical,CA:FALSE"},
      {NID_key_usage, tipo == TipoClave::Rsa ? "critical,digitalSignature,keyEncipherment" : "critical,digitalSignature"},
  };
  if (d.servidor) {
    ext.push_back({NID_ext_key_usage, "serverAuth"});
    ext.push_back({NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1"});
  } else {
    ext.push_back({NID_ext_key_usage, "clientAuth,emailProtection"});
    if (!d.correoAlternativo.empty()) ext.push_back({NID_subject_alt_name, "email:" + d.correoAlternativo});
  }
  ext.push_back({NID_subject_key_identifier, "hash"});
  // "keyid:always" makes the extension fail, and FalloOpenSsl throw, when the issuer's key
  // identifier cannot be found in the context set by AnadirExtension.
  ext.push_back({NID_authority_key_identifier, "keyid:always"});
  ParCertificado p;
  p.clave = NuevaClave(tipo);
  p.cert = NuevoCertificado(p.clave.get(), d, &ca_, ext);
  return p;
}

std::string Pem(X509* cert) {
  // The memory BIO collects the PEM text, which TextoBio then copies out.
  BioPtr bio(BIO_new(BIO_s_mem()));
  if (!bio || !PEM_write_bio_X509(bio.get(), cert)) FalloOpenSsl("PEM del certificado");
  return TextoBio(bio.get());
}

std::string PemClave(EVP_PKEY* clave) {
  BioPtr bio(BIO_new(BIO_s_mem()));
  // The null cipher and the null password callback write the key unencrypted.
  if (!bio || !PEM_write_bio_PrivateKey(bio.get(), clave, nullptr, nullptr, 0, nullptr, nullptr))
    FalloOpenSsl("PEM de la clave");
  return TextoBio(bio.get());
}

std::string Pkcs12(const ParCertificado& par, const std::string& contrasena, const ParCertificado* ca,
                   const std::string& nombre) {
  PilaPtr cadena;
  if (ca) {
    // The stack is freed with sk_X509_pop_free, so it needs its own reference. X509_up_ref comes
    // before the push, and if the push fails that extra reference is dropped here because the
    // stack never took it.
    cadena.reset(sk_X509_new_null());
    if (!cadena || !X509_up_ref(ca->cert.get())) FalloOpenSsl("cadena del PKCS#12");
    if (!sk_X509_push(cadena.get(), ca->cert.get())) {
      X509_free(ca->cert.get());
      FalloOpenSsl("cadena del PKCS#12");
    }
  }
  // Algoritmos por omisión de OpenSSL 3: AES-256 con PBKDF2 y MAC SHA-256.
  P12Ptr p12(PKCS12_create(contrasena.c_str(), nombre.c_str(), par.clave.get(), par.cert.get(), cadena.get(), 0, 0,
                           0, 0, 0));
  // The zero arguments to PKCS12_create select OpenSSL's default algorithms, iteration counts and
  // MAC.
  if (!p12) FalloOpenSsl("PKCS#12");
  BioPtr bio(BIO_new(BIO_s_mem()));
  // The DER is binary and TextoBio copies it by length into the string.
  if (!bio || i2d_PKCS12_bio(bio.get(), p12.get()) != 1) FalloOpenSsl("DER del PKCS#12");
  return TextoBio(bio.get());
}

void EscribirFicheroSeguro(const std::string& ruta, const std::string& contenido, mode_t modo) {
  // Se borra antes: open() no cambia el modo de un fichero que ya existe.
  ::unlink(ruta.c_str());
  int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, modo);
  if (fd < 0) throw std::runtime_error("PKI de pruebas: no se puede escribir " + ruta);
  size_t hecho = 0;
  while (hecho < contenido.size()) {
    ssize_t n = ::write(fd, contenido.data() + hecho, contenido.size() - hecho);
    // The loop handles short writes. A result of 0 counts as an error, which prevents an endless
    // loop, and the descriptor is closed before throwing.
    if (n <= 0) {
      ::close(fd);
      throw std::runtime_error("PKI de pruebas: error al escribir " + ruta);
    }
    hecho += static_cast<size_t>(n);
  }
  ::fchmod(fd, modo);  // el umask pudo quitar bits al crearlo
  // A failed close can report a write error that was deferred, so it is turned into an exception
  // as well.
  if (::close(fd) != 0) throw std::runtime_error("PKI de pruebas: error al cerrar " + ruta);
}

CertPtr LeerCertificadoPem(const std::string& ruta) {
  BioPtr bio(BIO_new_file(ruta.c_str(), "r"));
  X509* cert = bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr;
  // Clears the errors from a missing or unreadable file, so they do not show up later in a
  // FalloOpenSsl message.
  ERR_clear_error();
  return cert ? CertPtr(cert, X509_free) : nullptr;
}

ClavePtr LeerClavePem(const std::string& ruta) {
  BioPtr bio(BIO_new_file(ruta.c_str(), "r"));
  EVP_PKEY* clave = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
  ERR_clear_error();
  return clave ? ClavePtr(clave, EVP_PKEY_free) : nullptr;
}

std::time_t Instante(const ASN1_TIME* t) {
  struct tm tm {};
  // timegm reads the broken-down time as UTC. A time that cannot be parsed gives 0.
  if (!ASN1_TIME_to_tm(t, &tm)) return 0;
  return timegm(&tm);
}

}  // namespace pkipruebas
