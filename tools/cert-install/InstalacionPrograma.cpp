// Certificado, autoridad y servidor permitido en una instalación, con las rutinas del programa.
#include "InstalacionPrograma.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "DLLGCol/transport/DireccionesAgencias.h"
#include "crypto/AlmacenCertificados.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "hostutilities/HostUtilities.h"
#include "net/Direcciones.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace instalar {

namespace {

// Source name passed with every error this file raises.
constexpr const char* kOrigen = "vxsii-cert-install";

using X509Ptr = std::unique_ptr<X509, decltype(&X509_free)>;

// Raises errFicheroNoEncontrado if the file cannot be opened and errES if reading fails partway.
std::string LeerFichero(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) vb::Raise(vb::errFicheroNoEncontrado, "No se puede leer " + ruta, kOrigen);
  std::stringstream ss;
  ss << f.rdbuf();
  if (f.bad()) vb::Raise(vb::errES, "No se puede leer " + ruta, kOrigen);
  return ss.str();
}

// Certificados PEM de un texto, en orden (lo que no es un certificado PEM se salta).
std::vector<X509Ptr> CertificadosPem(const std::string& texto) {
  std::vector<X509Ptr> r;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(texto.data(), static_cast<int>(texto.size())),
                                                &BIO_free);
  // Reads certificates until the first read fails; at the end of the text that failure is the
  // normal way out.
  while (bio) {
    X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr);
    if (!c) break;
    r.emplace_back(c, &X509_free);
  }
  // Clears the OpenSSL error queue left by that last failed read so that later OpenSSL calls do
  // not see it.
  ERR_clear_error();
  return r;
}

// Two certificates count as the same when X509_cmp returns 0.
bool Contiene(const std::vector<X509Ptr>& lista, const X509* c) {
  for (const auto& x : lista)
    if (X509_cmp(x.get(), c) == 0) return true;
  return false;
}

std::string Pem(X509* c) {
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
  if (!bio || PEM_write_bio_X509(bio.get(), c) != 1) vb::Raise(vb::errES, "No se pudo escribir el certificado", kOrigen);
  char* datos = nullptr;
  // The data pointer belongs to the BIO, so the bytes are copied into the string before the BIO is
  // freed.
  long largo = BIO_get_mem_data(bio.get(), &datos);
  return std::string(datos, static_cast<size_t>(largo));
}

// Un nombre de servidor o una dirección IP (la IPv6 entre corchetes), como los compara el transporte.
bool EsServidor(const std::string& s) {
  // In the bracketed form, every character between the brackets must be a hex digit, ':' or '.',
  // so the first other character has to be the closing bracket: "[::1]" passes and "[::g]" does
  // not. Otherwise only lowercase letters, digits, dots and hyphens are allowed, with no leading
  // hyphen and no trailing dot, so "Host" is refused.
  if (s.size() > 2 && s.front() == '[' && s.back() == ']')
    return s.find_first_not_of("0123456789abcdef:.", 1) == s.size() - 1;
  return s.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") == std::string::npos && s.front() != '-' &&
         s.back() != '.';
}

}  // namespace

CertificadoInstalado ImportarCertificado(const std::string& almacen, const std::string& rutaPkcs12,
                                         const std::string& contrasena) {
  CertificadoInstalado r;
  r.huella = certificados::Importar(almacen, LeerFichero(rutaPkcs12), contrasena);
  // The name is taken from the store entry with the imported fingerprint and stays empty if no
  // entry matches.
  for (const auto& c : certificados::Listar(almacen))
    if (c.huella == r.huella) r.nombre = c.nombreSimple;
  return r;
}

// Appends to the destination only those PEM certificates it does not already hold. tenidas grows
// as certificates are added, so duplicates within the input count once. Example: the destination
// holds A and the input is A, B, B; only B is appended and 1 is returned. When there is nothing to
// add, the file is not written.
int AnadirAutoridades(const std::string& rutaPem, const std::string& destinoPedido) {
  std::vector<X509Ptr> nuevas = CertificadosPem(LeerFichero(rutaPem));
  if (nuevas.empty()) vb::Raise(vb::errLlamadaNoValida, "No hay ningún certificado PEM en " + rutaPem, kOrigen);
  const std::string destino = destinoPedido.empty() ? certificados::RutaFicheroCa() : destinoPedido;
  std::string contenido = rutas::EsFichero(destino) ? LeerFichero(destino) : std::string();
  std::vector<X509Ptr> tenidas = CertificadosPem(contenido);
  int anadidas = 0;
  for (auto& c : nuevas) {
    if (Contiene(tenidas, c.get())) continue;
    // Keeps each PEM block on its own line when the existing content lacks a final newline.
    if (!contenido.empty() && contenido.back() != '\n') contenido += '\n';
    contenido += Pem(c.get());
    tenidas.push_back(std::move(c));
    ++anadidas;
  }
  if (anadidas == 0) return 0;
  std::error_code ec;
  std::filesystem::create_directories(rutas::Carpeta(destino), ec);
  rutas::EscribirFicheroAtomico(destino, contenido);
  return anadidas;
}

// Adds to the local CA file, then removes the same certificates from the general one. Returns only
// the count added locally.
int AnadirAutoridadesLocales(const std::string& rutaPem) {
  const int anadidas = AnadirAutoridades(rutaPem, certificados::RutaFicheroCaLocal());
  // Fuera del fichero general: allí darían confianza para cualquier servidor.
  const std::string general = certificados::RutaFicheroCa();
  if (!rutas::EsFichero(general)) return anadidas;
  std::vector<X509Ptr> quitar = CertificadosPem(LeerFichero(rutaPem));
  std::string contenido;
  bool cambia = false;
  // The general file is rebuilt from re-encoded certificates, so when it changes any text in it
  // that was not a certificate is dropped.
  for (auto& c : CertificadosPem(LeerFichero(general))) {
    if (Contiene(quitar, c.get())) cambia = true;
    else contenido += Pem(c.get());
  }
  // If every certificate was removed, the file is deleted and its folder synced rather than
  // leaving an empty file. If nothing matched, the file is left untouched.
  if (cambia && contenido.empty()) {
    std::filesystem::remove(general);
    rutas::SincronizarCarpeta(rutas::Carpeta(general));
  } else if (cambia) {
    rutas::EscribirFicheroAtomico(general, contenido);
  }
  return anadidas;
}

// The input must reduce to exactly one entry that passes EsServidor. Returns false when that entry
// is already in the allowed list (exact string match), and true after appending it,
// comma-separated, to the setting.
bool PermitirServidor(const std::string& servidor) {
  const std::vector<std::string> pedido = red::ListaServidores(servidor);
  if (pedido.size() != 1 || !EsServidor(pedido[0]))
    vb::Raise(vb::errLlamadaNoValida, "No es un nombre de servidor: \"" + servidor + "\"", kOrigen);
  auto& host = UtilidadesHost();
  const std::string actual = vb::Trim(host.GetSetting(VxSIIGCol::kAjusteServidoresPermitidos,
                                                      VxSIIGCol::kSeccionTransporte,
                                                      VxSIIGCol::kDefectoServidoresPermitidos,
                                                      VxSIIGCol::kProgramaAjustes));
  for (const auto& e : red::ListaServidores(actual))
    if (e == pedido[0]) return false;
  host.SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos, actual.empty() ? pedido[0] : actual + "," + pedido[0],
                   VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
  return true;
}

// Stores either the test-environment constant or "Produccion" as the environment setting in the
// transport section.
void ElegirEntorno(bool pruebas) {
  UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteEntorno, pruebas ? VxSIIGCol::kEntornoPruebas : "Produccion",
                               VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
}

}  // namespace instalar
