// Pruebas de la PKI de pruebas: cadena y vigencias de cada certificado, PKCS#12 con contraseña,
// permisos de las claves, reutilización de la carpeta y certificados a medida.
#include <gtest/gtest.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <memory>

#include "PkiPruebas.h"
#include "support/Entorno.h"

using namespace pkipruebas;

namespace {

struct LiberaX509 {
  void operator()(X509* p) const { X509_free(p); }
};
using X509Ptr = std::unique_ptr<X509, LiberaX509>;

// Reads the first PEM certificate at `ruta`. A file that cannot be opened or parsed gives an empty
// pointer instead of throwing, and the BIO is freed on return.
X509Ptr Leer(const std::string& ruta) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(ruta.c_str(), "r"), BIO_free);
  return X509Ptr(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

// Resultado de verificar `cert` contra la CA en el instante `t` (X509_V_OK si vale).
int Verificar(const std::string& ca, const std::string& cert, std::time_t t) {
  X509Ptr raiz = Leer(ca), hoja = Leer(cert);
  std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> almacen(X509_STORE_new(), X509_STORE_free);
  X509_STORE_add_cert(almacen.get(), raiz.get());
  std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
  X509_STORE_CTX_init(ctx.get(), almacen.get(), hoja.get(), nullptr);
  // Validity is checked at the given instant `t`, not at the system clock, so a test can ask how a
  // certificate looks tomorrow. The only trusted certificate is the CA added above.
  X509_STORE_CTX_set_time(ctx.get(), 0, t);
  // The boolean result is ignored. The error code kept in the context already says both success
  // (X509_V_OK) and the reason for a failure.
  X509_verify_cert(ctx.get());
  return X509_STORE_CTX_get_error(ctx.get());
}

// El PKCS#12 abre con la contraseña y su certificado lleva ese CN.
std::string CnDelPkcs12(const std::string& ruta, const std::string& contrasena) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_file(ruta.c_str(), "rb"), BIO_free);
  std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12_bio(bio.get(), nullptr), PKCS12_free);
  EVP_PKEY* clave = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* ca = nullptr;
  // A DER that won't decode or a wrong password leaves errors on OpenSSL's queue. They are cleared
  // so later calls in the same thread don't report them.
  if (!p12 || !PKCS12_parse(p12.get(), contrasena.c_str(), &clave, &cert, &ca)) {
    ERR_clear_error();
    return "(no abre)";
  }
  char cn[256] = {};
  // The 256-byte buffer truncates longer CNs. The caller compares against the full name, so
  // truncation would show up as a mismatch.
  X509_NAME_get_text_by_NID(X509_get_subject_name(cert), NID_commonName, cn, sizeof cn);
  // Success needs the private key and exactly one extra certificate (the CA). Otherwise a marker
  // string is returned instead of the CN, and the comparison fails.
  const bool conClave = clave != nullptr && sk_X509_num(ca) == 1;
  EVP_PKEY_free(clave);
  X509_free(cert);
  sk_X509_pop_free(ca, X509_free);
  return conClave ? cn : "(sin clave o sin CA)";
}

std::string Contenido(const std::string& ruta) { return prueba::LeerFichero(ruta); }

class Pki : public ::testing::Test {
protected:
  // Builds the PKI once for the whole suite with a fixed PKCS#12 password, and pins `ahora_` as
  // the issuing instant so every test checks validity against the same moment the certificates
  // were dated from.
  static void SetUpTestSuite() {
    carpeta_ = new prueba::CarpetaTemporal();
    ahora_ = std::time(nullptr);
    OpcionesPki o;
    o.contrasenaPkcs12 = "clave-p12";
    o.ahora = ahora_;
    pki_ = new PkiPruebas(CrearPkiPruebas(carpeta_->Unir("pki"), o));
  }
  static void TearDownTestSuite() {
    delete pki_;
    delete carpeta_;
  }
  static prueba::CarpetaTemporal* carpeta_;
  static PkiPruebas* pki_;
  static std::time_t ahora_;
};
prueba::CarpetaTemporal* Pki::carpeta_ = nullptr;
PkiPruebas* Pki::pki_ = nullptr;
std::time_t Pki::ahora_ = 0;

}  // namespace

TEST_F(Pki, CadaCertificadoTieneLaVigenciaQueDiceSuNombre) {
  const PkiPruebas& p = *pki_;
  const struct {
    const CertificadoCliente& cert;
    int esperado;
  } casos[] = {
      {p.valido, X509_V_OK},
      {p.caducaHoy, X509_V_OK},
      {p.caducado, X509_V_ERR_CERT_HAS_EXPIRED},
      {p.pendiente, X509_V_ERR_CERT_NOT_YET_VALID},
  };
  // The certificate's name is streamed so a failing case says which certificate broke.
  for (const auto& c : casos) EXPECT_EQ(Verificar(p.caCertPem, c.cert.certPem, ahora_), c.esperado) << c.cert.nombre;
  EXPECT_EQ(Verificar(p.caCertPem, p.servidorCertPem, ahora_), X509_V_OK);

  const std::time_t hoy = MedianocheLocal(ahora_, 0), manana = MedianocheLocal(ahora_, 1);
  // `caducaHoy` ends one second before tomorrow's midnight, so it is still valid at `ahora_` but
  // not at `manana`.
  EXPECT_EQ(p.caducaHoy.validoHasta, manana - 1);  // hoy a las 23:59:59
  EXPECT_EQ(p.caducado.validoHasta, hoy - 1);      // ayer a las 23:59:59
  EXPECT_EQ(p.pendiente.validoDesde, manana);
  EXPECT_GT(p.valido.validoHasta, ahora_ + 365 * 24 * 3600);
  // Y así lo cuentan los propios certificados.
  EXPECT_EQ(Verificar(p.caCertPem, p.caducaHoy.certPem, manana), X509_V_ERR_CERT_HAS_EXPIRED);
}

TEST_F(Pki, ElServidorValeParaLocalhostY127001) {
  X509Ptr servidor = Leer(pki_->servidorCertPem);
  EXPECT_EQ(X509_check_host(servidor.get(), "localhost", 0, 0, nullptr), 1);
  EXPECT_EQ(X509_check_ip_asc(servidor.get(), "127.0.0.1", 0), 1);
  EXPECT_NE(X509_check_ip_asc(servidor.get(), "10.0.0.1", 0), 1);
  EXPECT_EQ(X509_check_purpose(servidor.get(), X509_PURPOSE_SSL_SERVER, 0), 1);
  X509Ptr cliente = Leer(pki_->valido.certPem);
  EXPECT_EQ(X509_check_purpose(cliente.get(), X509_PURPOSE_SSL_CLIENT, 0), 1);
}

TEST_F(Pki, LosPkcs12AbrenConSuContrasenaYLasClavesSonPrivadas) {
  EXPECT_EQ(pki_->valido.nombre, "B12345674 EMPRESA DE PRUEBAS SL");
  EXPECT_EQ(CnDelPkcs12(pki_->valido.pkcs12, "clave-p12"), pki_->valido.nombre);
  EXPECT_EQ(CnDelPkcs12(pki_->caducado.pkcs12, "clave-p12"), "B12345674 EMPRESA DE PRUEBAS SL CADUCADO");
  EXPECT_EQ(CnDelPkcs12(pki_->valido.pkcs12, "otra"), "(no abre)");
  for (const std::string& ruta : {pki_->caClavePem, pki_->servidorClavePem, pki_->valido.clavePem, pki_->valido.pkcs12}) {
    struct stat st {};
    ASSERT_EQ(stat(ruta.c_str(), &st), 0) << ruta;
    // The mask drops the file-type bits and keeps the permission bits, which must be read and
    // write for the owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << ruta;
  }
}

TEST_F(Pki, ReutilizarConservaLaCaYElValidoSalvoConOtraContrasena) {
  prueba::CarpetaTemporal carpeta;
  OpcionesPki o;
  o.contrasenaPkcs12 = "uno";
  PkiPruebas primera = CrearPkiPruebas(carpeta.Unir("pki"), o);
  // The PEM text from the first run is kept to tell whether later runs on the same folder rewrote
  // each file.
  const std::string ca = Contenido(primera.caCertPem), valido = Contenido(primera.valido.certPem);
  const std::string caducado = Contenido(primera.caducado.certPem);

  PkiPruebas segunda = CrearPkiPruebas(carpeta.Unir("pki"), o);
  EXPECT_EQ(Contenido(segunda.caCertPem), ca);
  EXPECT_EQ(Contenido(segunda.valido.certPem), valido);
  // The dated certificates are reissued on every run, while the CA and the valid certificate are
  // kept byte for byte.
  EXPECT_NE(Contenido(segunda.caducado.certPem), caducado);  // los de fecha se rehacen
  EXPECT_EQ(segunda.valido.validoHasta, primera.valido.validoHasta);

  o.contrasenaPkcs12 = "dos";
  PkiPruebas tercera = CrearPkiPruebas(carpeta.Unir("pki"), o);
  EXPECT_EQ(Contenido(tercera.caCertPem), ca);
  // A different password makes the valid certificate get reissued, yet the CA stays the same.
  EXPECT_NE(Contenido(tercera.valido.certPem), valido);
  EXPECT_EQ(CnDelPkcs12(tercera.valido.pkcs12, "dos"), tercera.valido.nombre);

  o.contrasenaPkcs12 = "";
  // An empty password is rejected even when the folder already exists.
  EXPECT_THROW(CrearPkiPruebas(carpeta.Unir("pki"), o), std::runtime_error);
}

TEST_F(Pki, CertificadosAMedida) {
  DatosCertificadoCliente d;
  d.base = "solo-ou";
  d.ou = "DEPARTAMENTO FISCAL";
  d.o = "EMPRESA";
  d.desde = ahora_ - 3600;
  d.hasta = ahora_ + 3600;
  CertificadoCliente sinCn = EmitirCertificadoCliente(*pki_, d, "clave-p12");
  X509Ptr cert = Leer(sinCn.certPem);
  // An index of -1 means the subject has no commonName entry at all, only OU and O.
  EXPECT_EQ(X509_NAME_get_index_by_NID(X509_get_subject_name(cert.get()), NID_commonName, -1), -1);
  EXPECT_EQ(Verificar(pki_->caCertPem, sinCn.certPem, ahora_), X509_V_OK);
  // A base containing `..` must be refused before anything is written outside the PKI folder.
  d.base = "../fuera";
  EXPECT_THROW(EmitirCertificadoCliente(*pki_, d, "x"), std::runtime_error);

}
