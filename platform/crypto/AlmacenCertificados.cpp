// Almacén de certificados en carpetas: listado por los PEM, elección por nombre, apertura del
// PKCS#12 con la contraseña guardada e importación.
#include "crypto/AlmacenCertificados.h"

#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <memory>

#include "crypto/Secretos.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;

namespace certificados {

namespace {

// Single code raised by Denegado for every way AbrirIdentidad can fail, so the caller can't tell a
// missing file from a wrong password.
constexpr long kAccesoDenegado = -2147024891;
constexpr const char* kOrigen = "certificados";

[[noreturn]] void Denegado() {
  ERR_clear_error();
  vb::Raise(kAccesoDenegado, "Acceso denegado.", kOrigen);
}

using Bio = std::unique_ptr<BIO, decltype(&BIO_free)>;
using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, decltype(&PKCS12_free)>;

// Returns empty when the file can't be opened; a read error other than EINTR stops the loop and
// keeps what was read, so empty covers both missing and empty files.
std::string LeerBytes(const std::string& ruta) {
  std::string r;
  int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return r;
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    r.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return r;
}

// Escribe un fichero entero por un temporal y un cambio de nombre, con los permisos dados.
void EscribirFichero(const std::string& ruta, const std::string& datos, mode_t modo) {
  // The temporary sits next to the target so rename stays within one folder; O_NOFOLLOW refuses to
  // write through a symbolic link at that name, and fchmod applies the mode even to a file that
  // already existed.
  std::string temporal = ruta + ".tmp";
  int fd = ::open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, modo);
  if (fd < 0) vb::Raise(vb::errPermisoDenegado, "No se pudo escribir en el almacén de certificados", kOrigen);
  ::fchmod(fd, modo);
  size_t escrito = 0;
  bool bien = true;
  // Loops over partial writes; a zero or failed write marks the attempt as failed.
  while (escrito < datos.size()) {
    ssize_t n = ::write(fd, datos.data() + escrito, datos.size() - escrito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      bien = false;
      break;
    }
    escrito += static_cast<size_t>(n);
  }
  // fsync runs even after a failed write, and a failure of either keeps bien false.
  bien = ::fsync(fd) == 0 && bien;
  ::close(fd);
  // On failure the temporary is removed and the target keeps its previous content.
  if (!bien || ::rename(temporal.c_str(), ruta.c_str()) != 0) {
    ::unlink(temporal.c_str());
    vb::Raise(vb::errES, "No se pudo escribir en el almacén de certificados", kOrigen);
  }
  // El cambio de nombre también ha de llegar al disco.
  if (!rutas::SincronizarCarpeta(rutas::Carpeta(ruta)))
    vb::Raise(vb::errES, "No se pudo escribir en el almacén de certificados", kOrigen);
}

// Converts any ASN.1 string type to UTF-8 and frees OpenSSL's buffer; an absent or unconvertible
// string gives empty.
std::string TextoDe(const ASN1_STRING* s) {
  if (!s) return {};
  unsigned char* utf8 = nullptr;
  int n = ASN1_STRING_to_UTF8(&utf8, s);
  if (n < 0) return {};
  std::string r(reinterpret_cast<char*>(utf8), static_cast<size_t>(n));
  OPENSSL_free(utf8);
  return r;
}

std::string CampoSujeto(X509_NAME* nombre, int nid) {
  int i = X509_NAME_get_index_by_NID(nombre, nid, -1);
  if (i < 0) return {};
  return TextoDe(X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nombre, i)));
}

std::string CorreoAlternativo(X509* cert) {
  auto* nombres = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
  if (!nombres) return {};
  std::string r;
  // Stops at the first rfc822 (e-mail) name in subjectAltName.
  for (int i = 0; i < sk_GENERAL_NAME_num(nombres) && r.empty(); ++i) {
    const GENERAL_NAME* g = sk_GENERAL_NAME_value(nombres, i);
    if (g->type == GEN_EMAIL) r = TextoDe(g->d.rfc822Name);
  }
  GENERAL_NAMES_free(nombres);
  return r;
}

std::string Huella(X509* cert) {
  // SHA-1 over the certificate as uppercase hex: 20 bytes become 40 characters, a byte 0x3A
  // becomes "3A". Importar uses it as the base file name.
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  if (X509_digest(cert, EVP_sha1(), md, &n) != 1) vb::Raise(vb::errES, "No se pudo calcular la huella", kOrigen);
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (unsigned i = 0; i < n; ++i) {
    r.push_back(hex[md[i] >> 4]);
    r.push_back(hex[md[i] & 0xF]);
  }
  return r;
}

// Abre un PKCS#12. Los exportados por sistemas antiguos usan cifrados (RC2, 3DES) que OpenSSL 3
// sólo tiene en su proveedor "legacy": se carga la primera vez que hace falta.
bool AbrirPkcs12(const std::string& bytes, const std::string& contrasena, EVP_PKEY** clave, X509** cert,
                 STACK_OF(X509) * *cadena) {
  // Reparses from the raw bytes on each try, since d2i_PKCS12 advances the pointer it is given.
  auto intentar = [&] {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    Pkcs12Ptr p12(d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())), &PKCS12_free);
    if (!p12) return false;
    return PKCS12_parse(p12.get(), contrasena.c_str(), clave, cert, cadena) == 1;
  };
  if (intentar()) return true;
  // Once set, a later failure returns at once: the providers are already loaded, so a retry would
  // only repeat the same failure.
  static bool legadoCargado = false;
  if (legadoCargado) return false;
  legadoCargado = true;
  // Los proveedores viven lo que el proceso; guardados aquí siguen alcanzables hasta la limpieza
  // de OpenSSL a la salida.
  static OSSL_PROVIDER* legado = OSSL_PROVIDER_load(nullptr, "legacy");
  // Loading a provider explicitly stops OpenSSL 3 from loading the default one on its own, so it
  // is loaded here too or ordinary algorithms would no longer be available.
  static OSSL_PROVIDER* porDefecto = OSSL_PROVIDER_load(nullptr, "default");
  (void)legado;
  (void)porDefecto;
  ERR_clear_error();
  return intentar();
}

// A file that doesn't parse as a PEM certificate gives nullopt, and Listar skips it.
std::optional<Certificado> LeerPem(const std::string& rutaPem) {
  std::string pem = LeerBytes(rutaPem);
  Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free);
  X509Ptr cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr, &X509_free);
  if (!cert) {
    ERR_clear_error();
    return std::nullopt;
  }
  Certificado c;
  c.nombreSimple = NombreSimple(cert.get());
  c.validoDesde = FechaLocal(X509_get0_notBefore(cert.get()));
  c.caducidad = FechaLocal(X509_get0_notAfter(cert.get()));
  c.huella = Huella(cert.get());
  // Drops the four-character extension Listar guaranteed: "/c/AB.pem" gives "/c/AB.p12" and
  // "/c/AB.clave".
  std::string base = rutaPem.substr(0, rutaPem.size() - 4);
  c.rutaPem = rutaPem;
  c.rutaPkcs12 = base + ".p12";
  c.rutaClave = base + ".clave";
  return c;
}

}  // namespace

Identidad::Identidad(X509* certificado, EVP_PKEY* clave, STACK_OF(X509) * cadena)
    : certificado_(certificado), clave_(clave), cadena_(cadena) {}

Identidad::~Identidad() { Liberar(); }

// The source is left null so its destructor frees nothing.
Identidad::Identidad(Identidad&& o) noexcept : certificado_(o.certificado_), clave_(o.clave_), cadena_(o.cadena_) {
  o.certificado_ = nullptr;
  o.clave_ = nullptr;
  o.cadena_ = nullptr;
}

Identidad& Identidad::operator=(Identidad&& o) noexcept {
  if (this != &o) {
    // Own objects are freed and nulled first, so after the swaps the source holds nulls.
    Liberar();
    std::swap(certificado_, o.certificado_);
    std::swap(clave_, o.clave_);
    std::swap(cadena_, o.cadena_);
  }
  return *this;
}

void Identidad::Liberar() {
  X509_free(certificado_);
  EVP_PKEY_free(clave_);
  if (cadena_) sk_X509_pop_free(cadena_, X509_free);
  // Pointers are reset so a second Liberar or the destructor frees nothing twice.
  certificado_ = nullptr;
  clave_ = nullptr;
  cadena_ = nullptr;
}

std::string NombreSimple(X509* cert) {
  X509_NAME* sujeto = X509_get_subject_name(cert);
  if (!sujeto) return {};
  // Fallback order: common name, organisational unit, organisation, e-mail in the subject, then
  // e-mail in subjectAltName; a subject with only O="X" gives "X".
  for (int nid : {NID_commonName, NID_organizationalUnitName, NID_organizationName, NID_pkcs9_emailAddress}) {
    std::string v = CampoSujeto(sujeto, nid);
    if (!v.empty()) return v;
  }
  return CorreoAlternativo(cert);
}

vb::Fecha FechaLocal(const ASN1_TIME* tiempo) {
  struct tm utc {};
  if (!tiempo || ASN1_TIME_to_tm(tiempo, &utc) != 1) return vb::Fecha();
  // Certificate times are UTC, so timegm turns the fields into epoch seconds without the local
  // zone before converting to local time.
  return vb::FechaLocal(timegm(&utc));
}

std::string CarpetaAlmacen(const std::string& almacen) {
  // The name is checked before it becomes part of a path; the trailing slash lets callers append
  // file names, as Importar does with the thumbprint.
  if (!rutas::EsNombreSeguro(almacen)) vb::Raise(vb::errNombreFichero, "Nombre de almacén de certificados no válido", kOrigen);
  return rutas::ConBarraFinal(rutas::Resolver(instalacion::Ruta("certs/" + almacen)));
}

std::string RutaFicheroCa() { return rutas::Resolver(instalacion::Ruta("certs/ca.pem")); }
std::string RutaFicheroCaLocal() { return rutas::Resolver(instalacion::Ruta("certs/ca-local.pem")); }

std::vector<Certificado> Listar(const std::string& almacen) {
  std::string carpeta = CarpetaAlmacen(almacen);
  std::error_code ec;
  // A missing store folder raises rather than returning an empty list.
  if (!fs::is_directory(carpeta, ec)) vb::Raise(vb::errRutaNoEncontrada, {}, kOrigen);
  std::vector<std::string> pems;
  for (auto it = fs::directory_iterator(carpeta, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string nombre = it->path().filename().string();
    if (nombre.size() > 4 && vb::IgualesSinMayusculas(nombre.substr(nombre.size() - 4), ".pem") &&
        it->is_regular_file(ec))
      pems.push_back(it->path().string());
  }
  if (ec) vb::Raise(vb::errAccesoRuta, {}, kOrigen);
  // Sorted by path so the listing, and ties in Elegir, follow a fixed order.
  std::sort(pems.begin(), pems.end());
  std::vector<Certificado> r;
  for (const auto& p : pems)
    if (auto c = LeerPem(p)) r.push_back(std::move(*c));
  return r;
}

std::optional<Certificado> Elegir(const std::string& almacen, const std::string& nombre, vb::Fecha ahora) {
  std::optional<Certificado> vigente, cualquiera;
  for (auto& c : Listar(almacen)) {
    if (!vb::IgualesSinMayusculas(c.nombreSimple, nombre)) continue;
    bool esVigente = c.validoDesde <= ahora && ahora < c.caducidad;
    // The valid match expiring last wins; with none valid, the match expiring last of all, even if
    // expired or not yet valid. Strict > keeps the earlier path on equal expiry.
    if (esVigente && (!vigente || c.caducidad > vigente->caducidad)) vigente = c;
    if (!cualquiera || c.caducidad > cualquiera->caducidad) cualquiera = c;
  }
  return vigente ? vigente : cualquiera;
}

// The context includes the .clave file name, which is the thumbprint, so the stored password is
// tied to that one certificate.
std::string ContextoClave(const std::string& rutaClave) { return "certificado:" + rutas::Nombre(rutaClave); }

Identidad AbrirIdentidad(const Certificado& certificado) {
  std::string p12 = LeerBytes(certificado.rutaPkcs12);
  if (p12.empty()) Denegado();
  std::string contrasena;
  std::error_code ec;
  // Without a .clave file the PKCS#12 is tried with an empty password.
  if (fs::exists(certificado.rutaClave, ec)) {
    // Trailing line breaks are stripped next, since Importar writes a newline after the
    // ciphertext.
    std::string cifrada = LeerBytes(certificado.rutaClave);
    while (!cifrada.empty() && (cifrada.back() == '\n' || cifrada.back() == '\r')) cifrada.pop_back();
    try {
      contrasena = secretos::Descifrar(cifrada, ContextoClave(certificado.rutaClave));
    } catch (const vb::VbError&) {
      Denegado();  // contraseña guardada alterada o de otra clave: no abre el certificado
    }
  }
  EVP_PKEY* clave = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* cadena = nullptr;
  bool abierto = AbrirPkcs12(p12, contrasena, &clave, &cert, &cadena);
  secretos::Olvidar(contrasena);
  // Wrapped before the check, so partial objects from a failed parse are freed when Denegado
  // throws.
  Identidad identidad(cert, clave, cadena);
  // X509_check_private_key rejects a file whose key doesn't belong to its certificate.
  if (!abierto || !cert || !clave || X509_check_private_key(cert, clave) != 1) Denegado();
  return identidad;
}

std::string Importar(const std::string& almacen, const std::string& pkcs12, const std::string& contrasena) {
  EVP_PKEY* clave = nullptr;
  X509* cert = nullptr;
  STACK_OF(X509)* cadena = nullptr;
  // Everything is checked before any file is written, so a bad file or password leaves the store
  // untouched.
  bool abierto = AbrirPkcs12(pkcs12, contrasena, &clave, &cert, &cadena);
  Identidad identidad(cert, clave, cadena);
  if (!abierto || !cert || !clave) {
    ERR_clear_error();
    vb::Raise(vb::errLlamadaNoValida, "El fichero PKCS#12 no se puede abrir con esa contraseña o no lleva clave privada",
              kOrigen);
  }
  std::string carpeta = CarpetaAlmacen(almacen);
  std::error_code ec;
  // Folder created if missing and restricted to the owner; errors here only surface later when
  // writing.
  fs::create_directories(carpeta, ec);
  ::chmod(rutas::SinBarraFinal(carpeta).c_str(), 0700);
  std::string huella = Huella(cert);
  // Files are named by thumbprint, so importing the same certificate again rewrites the same three
  // files.
  std::string base = carpeta + huella;

  Bio bio(BIO_new(BIO_s_mem()), &BIO_free);
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) vb::Raise(vb::errES, "No se pudo escribir el certificado", kOrigen);
  char* datos = nullptr;
  long largo = BIO_get_mem_data(bio.get(), &datos);
  // Written in order .p12, .clave, .pem; a failure before the .pem leaves nothing that Listar
  // shows.
  EscribirFichero(base + ".p12", pkcs12, 0600);
  EscribirFichero(base + ".clave", secretos::Cifrar(contrasena, ContextoClave(base + ".clave")) + "\n", 0600);
  // El PEM, el último: es lo que hace visible el certificado en el almacén. Sólo del usuario, como
  // todo lo de la instalación: lleva el NIF y el nombre del titular.
  EscribirFichero(base + ".pem", std::string(datos, static_cast<size_t>(largo)), 0600);
  return huella;
}

}  // namespace certificados
