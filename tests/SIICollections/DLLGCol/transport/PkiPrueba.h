// PKI de pruebas hecha con OpenSSL: una autoridad propia que emite certificados de servidor (para
// localhost y 127.0.0.1) y de cliente con las fechas y nombres que pida cada prueba, y su
// exportación a PEM y PKCS#12. Sólo para las pruebas del transporte.
#pragma once
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

#include "vb/Fecha.h"

namespace prueba {

using ClavePtr = std::shared_ptr<EVP_PKEY>;
using CertPtr = std::shared_ptr<X509>;

struct ParCertificado {
  ClavePtr clave;
  CertPtr cert;
};

struct DatosCertificado {
  std::string cn, ou, o, correo;  // sujeto; los vacíos no se ponen
  std::string correoAlternativo;  // correo en el nombre alternativo
  time_t desde = 0;               // 0: hace un día
  time_t hasta = 0;               // 0: dentro de un año
  bool servidor = false;          // uso de servidor con nombres localhost y 127.0.0.1
};

// Every failed step of the test PKI ends in a std::runtime_error whose message names that step
// after the "PKI de pruebas: " prefix.
inline void Comprobar(bool bien, const char* que) {
  if (!bien) throw std::runtime_error(std::string("PKI de pruebas: ") + que);
}

// Each call makes a fresh EC key on the P-256 curve, and the shared_ptr releases it with
// EVP_PKEY_free.
inline ClavePtr NuevaClave() {
  EVP_PKEY* k = EVP_EC_gen("P-256");
  Comprobar(k != nullptr, "clave");
  return ClavePtr(k, &EVP_PKEY_free);
}

// Hora local de una fecha del programa -> instante (para fijar caducidades respecto al reloj falso).
inline time_t InstanteLocal(vb::Fecha f) {
  // Zero-initialised, then filled with the struct tm offsets: for 5 March 2026, tm_year is 126 and
  // tm_mon is 2.
  struct tm t {};
  t.tm_year = f.Anio() - 1900;
  t.tm_mon = f.Mes() - 1;
  t.tm_mday = f.Dia();
  t.tm_hour = f.Hora();
  t.tm_min = f.Minuto();
  t.tm_sec = f.Segundo();
  // A value of -1 lets mktime decide whether daylight saving applies on that local date.
  t.tm_isdst = -1;
  return mktime(&t);
}

// The context carries both issuer and subject, which "hash" and other issuer-dependent values
// need. The certificate keeps its own copy of the extension, so the local one is freed.
inline void AnadirExtension(X509* cert, X509* emisor, int nid, const char* valor) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, emisor, cert, nullptr, nullptr, 0);
  X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, valor);
  Comprobar(e != nullptr, "extensión");
  X509_add_ext(cert, e, -1);
  X509_EXTENSION_free(e);
}

class Pki {
public:
  // The authority is self-signed, with only a CN and the default validity window.
  explicit Pki(const std::string& nombre = "Velmorix CA de pruebas") {
    DatosCertificado d;
    d.cn = nombre;
    ca_.clave = NuevaClave();
    ca_.cert = Firmar(d, ca_.clave, nullptr, true);
  }

  const ParCertificado& Ca() const { return ca_; }

  // Each issued certificate gets a new key pair and is signed with the authority's key.
  ParCertificado Emitir(const DatosCertificado& d) const {
    ParCertificado p;
    p.clave = NuevaClave();
    p.cert = Firmar(d, p.clave, &ca_, false);
    return p;
  }

private:
  CertPtr Firmar(const DatosCertificado& d, const ClavePtr& clave, const ParCertificado* emisor, bool esCa) const {
    CertPtr c(X509_new(), &X509_free);
    X509* x = c.get();
    X509_set_version(x, 2);
    // The serial counter is static, so it is shared by every Pki and every call. The first
    // certificate gets 1001.
    static long serie = 1000;
    ASN1_INTEGER_set(X509_get_serialNumber(x), ++serie);
    time_t ahora = time(nullptr);
    // A zero date picks a default: notBefore is one day before now and notAfter is now plus 365
    // days.
    if (d.desde) ASN1_TIME_set(X509_getm_notBefore(x), d.desde);
    else X509_gmtime_adj(X509_getm_notBefore(x), -86400);
    if (d.hasta) ASN1_TIME_set(X509_getm_notAfter(x), d.hasta);
    else ASN1_TIME_set(X509_getm_notAfter(x), ahora + 365L * 86400);
    X509_NAME* n = X509_get_subject_name(x);
    auto poner = [&](const char* campo, const std::string& v) {
      if (!v.empty())
        X509_NAME_add_entry_by_txt(n, campo, MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(v.c_str()), -1, -1, 0);
    };
    poner("O", d.o);
    poner("OU", d.ou);
    poner("emailAddress", d.correo);
    poner("CN", d.cn);
    // The issuer is the authority's subject, or the certificate's own name when it signs itself.
    X509_set_issuer_name(x, emisor ? X509_get_subject_name(emisor->cert.get()) : n);
    X509_set_pubkey(x, clave.get());
    X509* firmante = emisor ? emisor->cert.get() : x;
    // Only the authority gets CA:TRUE and certificate-signing key usage. Leaf certificates get
    // CA:FALSE and either serverAuth or clientAuth.
    if (esCa) {
      AnadirExtension(x, firmante, NID_basic_constraints, "critical,CA:TRUE");
      AnadirExtension(x, firmante, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
      AnadirExtension(x, firmante, NID_basic_constraints, "critical,CA:FALSE");
      AnadirExtension(x, firmante, NID_ext_key_usage, d.servidor ? "serverAuth" : "clientAuth");
      if (d.servidor) AnadirExtension(x, firmante, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
      else if (!d.correoAlternativo.empty())
        AnadirExtension(x, firmante, NID_subject_alt_name, ("email:" + d.correoAlternativo).c_str());
    }
    AnadirExtension(x, firmante, NID_subject_key_identifier, "hash");
    // The signing key must match the issuer set above: the CA's key, or the certificate's own key
    // when self-signed.
    EVP_PKEY* claveFirma = emisor ? emisor->clave.get() : clave.get();
    Comprobar(X509_sign(x, claveFirma, EVP_sha256()) > 0, "firma");
    return c;
  }

  ParCertificado ca_;
};

// The certificate is written to a memory BIO and its bytes are copied out before the unique_ptr
// frees the BIO.
inline std::string Pem(X509* cert) {
  std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), &BIO_free);
  PEM_write_bio_X509(b.get(), cert);
  char* d = nullptr;
  long n = BIO_get_mem_data(b.get(), &d);
  return std::string(d, static_cast<size_t>(n));
}

inline std::string Pkcs12(const ParCertificado& p, const std::string& contrasena, const ParCertificado* ca = nullptr) {
  STACK_OF(X509)* cadena = nullptr;
  if (ca) {
    cadena = sk_X509_new_null();
    sk_X509_push(cadena, ca->cert.get());
  }
  // The friendly name is fixed. The zero arguments leave algorithms, iteration counts and key type
  // to OpenSSL's defaults.
  PKCS12* p12 = PKCS12_create(contrasena.c_str(), "prueba", p.clave.get(), p.cert.get(), cadena, 0, 0, 0, 0, 0);
  // Only the stack is freed; the CA certificate stays owned by its shared_ptr.
  if (cadena) sk_X509_free(cadena);
  Comprobar(p12 != nullptr, "PKCS#12");
  unsigned char* der = nullptr;
  // A null der makes i2d_PKCS12 allocate the buffer, which is released with OPENSSL_free once
  // copied into the string.
  int n = i2d_PKCS12(p12, &der);
  PKCS12_free(p12);
  Comprobar(n > 0, "PKCS#12 DER");
  std::string r(reinterpret_cast<char*>(der), static_cast<size_t>(n));
  OPENSSL_free(der);
  return r;
}

}  // namespace prueba
