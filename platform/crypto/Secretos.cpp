// Cifrado en reposo y resúmenes con sal de los secretos del módulo, con OpenSSL.
#include "crypto/Secretos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "files/FicheroAtomico.h"
#include "host/Instalacion.h"
#include "vb/VbError.h"

namespace secretos {

namespace {

// Version tag written at the front of every result of Cifrar; EsCifrado and Descifrar reject any
// text without it before reading the key.
constexpr std::string_view kPrefijo = "vxs1:";
// ResumenConSal writes this prefix followed by "iteraciones$sal$resumen"; ComprobarResumen returns
// false for any other prefix.
constexpr std::string_view kPrefijoResumen = "pbkdf2-sha256$";
// AES-256 key length; LeerClave accepts a key file only if its size is exactly this many bytes.
constexpr size_t kBytesClave = 32;
// A fresh random nonce for each Cifrar call, stored in front of the ciphertext, so encrypting the
// same text twice gives different outputs.
constexpr size_t kBytesNonce = 12;
// The GCM tag is stored after the ciphertext, so an encrypted value always holds at least 12 + 16
// = 28 bytes, even for an empty secret.
constexpr size_t kBytesEtiqueta = 16;
constexpr size_t kBytesSal = 16;
constexpr size_t kBytesResumen = 32;
// Used only for new summaries; the count is written into each summary and ComprobarResumen uses
// the stored count, so changing this does not invalidate summaries already saved.
constexpr int kIteraciones = 600000;
// Límites de las iteraciones que se aceptan al comprobar (un resumen guardado no puede pedir
// un trabajo sin fin).
constexpr long kIteracionesMinimas = 1000;
// 10,000,000 has 8 digits, which matches the 8-digit limit that ComprobarResumen applies before it
// parses the count.
constexpr long kIteracionesMaximas = 10000000;

constexpr const char* kOrigen = "Secretos";

// Clave en memoria que se borra al salir de su ámbito.
struct Clave {
  std::array<unsigned char, kBytesClave> bytes{};
  ~Clave() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Descriptor que se cierra al salir de su ámbito.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

struct CtxCifrado {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CtxCifrado() { EVP_CIPHER_CTX_free(ctx); }
};

// Raises a VbError with this module as its source; every description passed in here is fixed text
// and never contains the secret.
[[noreturn]] void Fallo(long numero, const std::string& descripcion) { vb::Raise(numero, descripcion, kOrigen); }

// Repite la lectura o escritura hasta completar n bytes (read y write pueden quedarse cortos).
template <class Operacion>
bool Completo(size_t n, Operacion operacion) {
  size_t hecho = 0;
  while (hecho < n) {
    ssize_t r = operacion(hecho);
    // A read or write interrupted by a signal is retried without counting any bytes.
    if (r < 0 && errno == EINTR) continue;
    // A result of 0 (end of file on read, or no progress) counts as failure, so the loop cannot
    // spin; e.g. reads of 20 and then 12 bytes for n = 32 succeed.
    if (r <= 0) return false;
    hecho += static_cast<size_t>(r);
  }
  return true;
}

bool LeerTodo(int fd, unsigned char* destino, size_t n) {
  return Completo(n, [&](size_t hecho) { return ::read(fd, destino + hecho, n - hecho); });
}

bool EscribirTodo(int fd, const unsigned char* origen, size_t n) {
  return Completo(n, [&](size_t hecho) { return ::write(fd, origen + hecho, n - hecho); });
}

// Crea la clave si no existe. Se escribe entera en un provisional, se sincroniza y sólo entonces
// se enlaza con su nombre (link falla si ya existe: si otro proceso la crea a la vez, se lee la
// suya). Nunca queda a la vista una clave vacía o a medias, que dejaría ilegibles los secretos.
void CrearClaveSiFalta(const std::string& ruta) {
  // The folder is the part before the last '/'. The result of mkdir is ignored because the folder
  // may already exist; a real failure shows up when open fails.
  std::string carpeta = ruta.substr(0, ruta.rfind('/'));
  ::mkdir(carpeta.c_str(), 0700);
  // Dentro del proceso, de una en una: así un provisional con este número de proceso que ya exista
  // sólo puede ser el resto de un proceso caído que tuvo el mismo número, y se quita.
  static std::mutex creando;
  std::lock_guard<std::mutex> bloqueo(creando);
  struct stat st {};
  // This check runs under the mutex, so a thread that waited finds the key that the first thread
  // created. lstat does not follow links, so any entry with that name counts as present, and
  // LeerClave then decides whether it is valid.
  if (::lstat(ruta.c_str(), &st) == 0) return;
  const std::string provisional = ruta + "." + std::to_string(::getpid()) + ".tmp";
  Descriptor d;
  // O_EXCL and O_NOFOLLOW never reuse an existing file or follow a link at the provisional name,
  // and the file is created with mode 0600.
  d.fd = ::open(provisional.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // EEXIST here can only be a leftover from a crashed process with the same pid, so it is removed
  // and the open is tried once more.
  if (d.fd < 0 && errno == EEXIST && ::unlink(provisional.c_str()) == 0)
    d.fd = ::open(provisional.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (d.fd < 0) Fallo(vb::errAccesoRuta, "No se puede crear la clave de los secretos");
  Clave nueva;
  // The random bytes, the full write and fsync must all succeed before link, so the linked name
  // always has 32 bytes on disk.
  bool bien = RAND_bytes(nueva.bytes.data(), static_cast<int>(nueva.bytes.size())) == 1 &&
              EscribirTodo(d.fd, nueva.bytes.data(), nueva.bytes.size()) && ::fsync(d.fd) == 0;
  // EEXIST means another process linked its key first; that key is kept and this one is thrown
  // away, so both processes read the same key.
  if (bien && ::link(provisional.c_str(), ruta.c_str()) != 0 && errno != EEXIST) bien = false;
  ::unlink(provisional.c_str());
  if (!bien) Fallo(vb::errES, "No se puede escribir la clave de los secretos");
  // Syncing the folder makes the new name survive a power cut, not just the contents.
  if (!rutas::SincronizarCarpeta(carpeta)) Fallo(vb::errES, "No se puede escribir la clave de los secretos");
}

// Lee la clave; sólo si es un fichero normal del usuario, sin permisos para nadie más.
void LeerClave(Clave& clave) {
  std::string ruta = RutaClave();
  // The key is created on first use, so the first Cifrar or Descifrar in a new installation
  // creates the key file.
  CrearClaveSiFalta(ruta);
  Descriptor d;
  d.fd = ::open(ruta.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (d.fd < 0) Fallo(vb::errAccesoRuta, "No se puede abrir la clave de los secretos");
  struct stat st {};
  // fstat runs on the open descriptor, so the checks apply to the same file that is then read.
  if (::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode)) Fallo(vb::errAccesoRuta, "La clave de los secretos no es un fichero");
  // The owner must be the effective user and no group or other bits may be set; e.g. mode 0640 is
  // rejected.
  if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
    Fallo(vb::errPermisoDenegado, "La clave de los secretos debe ser del usuario y tener permisos 0600");
  // A truncated or longer file is rejected rather than used as a wrong key.
  if (st.st_size != static_cast<off_t>(kBytesClave) || !LeerTodo(d.fd, clave.bytes.data(), clave.bytes.size()))
    Fallo(vb::errES, "La clave de los secretos no es válida");
}

std::string Base64(const unsigned char* datos, size_t n) {
  // Output length is 4 characters for each started group of 3 bytes; e.g. 38 bytes give 4 * 13 =
  // 52 characters.
  std::string r(4 * ((n + 2) / 3), '\0');
  int escritos = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(r.data()), datos, static_cast<int>(n));
  r.resize(static_cast<size_t>(escritos));
  return r;
}

// Base64 estricto (con relleno); false si no lo es.
bool DeBase64(std::string_view texto, std::vector<unsigned char>& salida) {
  if (texto.empty() || texto.size() % 4 != 0) return false;
  // Only the standard alphabet and '=' are accepted, so whitespace, line breaks and url-safe
  // characters make the input invalid.
  for (char c : texto)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return false;
  salida.assign(texto.size() / 4 * 3, 0);
  int n = EVP_DecodeBlock(salida.data(), reinterpret_cast<const unsigned char*>(texto.data()),
                          static_cast<int>(texto.size()));
  if (n < 0) return false;
  // EVP_DecodeBlock counts padding as zero bytes, so those bytes are removed; e.g. a 16-byte salt
  // is 24 characters ending in "==", which decode to 18 bytes minus 2 = 16.
  size_t relleno = texto.back() == '=' ? (texto[texto.size() - 2] == '=' ? 2 : 1) : 0;
  salida.resize(static_cast<size_t>(n) - relleno);
  return true;
}

// PBKDF2-HMAC-SHA256 with a 32-byte output; a library failure raises an error instead of returning
// a zeroed result.
std::array<unsigned char, kBytesResumen> Derivar(std::string_view secreto, const unsigned char* sal, size_t bytesSal,
                                                 int iteraciones) {
  std::array<unsigned char, kBytesResumen> r{};
  if (PKCS5_PBKDF2_HMAC(secreto.data(), static_cast<int>(secreto.size()), sal, static_cast<int>(bytesSal),
                        iteraciones, EVP_sha256(), static_cast<int>(r.size()), r.data()) != 1)
    Fallo(vb::errLlamadaNoValida, "No se puede calcular el resumen");
  return r;
}

}  // namespace

std::string RutaClave() { return instalacion::Ruta("claves/secretos.key"); }

void Olvidar(std::string& secreto) {
  // The bytes are overwritten before clear, because clear alone leaves the old contents in the
  // buffer.
  OPENSSL_cleanse(secreto.data(), secreto.size());
  secreto.clear();
}

std::string Cifrar(std::string_view claro, std::string_view contexto) {
  Clave clave;
  LeerClave(clave);
  // GCM output has the same length as its input, so the layout is nonce | ciphertext | tag.
  std::vector<unsigned char> salida(kBytesNonce + claro.size() + kBytesEtiqueta);
  if (RAND_bytes(salida.data(), static_cast<int>(kBytesNonce)) != 1) Fallo(vb::errLlamadaNoValida, "Sin azar para cifrar");
  CtxCifrado c;
  int n = 0;
  unsigned char* cifrado = salida.data() + kBytesNonce;
  // The order is required. Init takes the key and uses the first 12 bytes as the nonce. The update
  // with a null output feeds contexto as authenticated data, which is neither encrypted nor
  // stored. The plaintext follows, then Final, then the tag is copied after the ciphertext.
  bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, clave.bytes.data(), salida.data()) == 1 &&
            EVP_EncryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(contexto.data()),
                              static_cast<int>(contexto.size())) == 1 &&
            EVP_EncryptUpdate(c.ctx, cifrado, &n, reinterpret_cast<const unsigned char*>(claro.data()),
                              static_cast<int>(claro.size())) == 1 &&
            EVP_EncryptFinal_ex(c.ctx, cifrado + n, &n) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kBytesEtiqueta),
                                cifrado + claro.size()) == 1;
  if (!ok) Fallo(vb::errLlamadaNoValida, "No se puede cifrar el secreto");
  // For example, a 10-byte secret gives 38 bytes, 52 base64 characters, and 57 characters once the
  // prefix is added.
  return std::string(kPrefijo) + Base64(salida.data(), salida.size());
}

bool EsCifrado(std::string_view texto) {
  std::vector<unsigned char> bytes;
  // Checks only the form; it says nothing about whether the key or the context match.
  return texto.substr(0, kPrefijo.size()) == kPrefijo && DeBase64(texto.substr(kPrefijo.size()), bytes) &&
         bytes.size() >= kBytesNonce + kBytesEtiqueta;
}

std::string Descifrar(std::string_view texto, std::string_view contexto) {
  std::vector<unsigned char> bytes;
  // The form is checked before LeerClave, so malformed input never causes the key file to be
  // created.
  if (texto.substr(0, kPrefijo.size()) != kPrefijo || !DeBase64(texto.substr(kPrefijo.size()), bytes) ||
      bytes.size() < kBytesNonce + kBytesEtiqueta)
    Fallo(vb::errLlamadaNoValida, "El secreto guardado no tiene la forma esperada");
  Clave clave;
  LeerClave(clave);
  size_t largo = bytes.size() - kBytesNonce - kBytesEtiqueta;
  std::string claro(largo, '\0');
  CtxCifrado c;
  int n = 0, fin = 0;
  unsigned char* salida = reinterpret_cast<unsigned char*>(claro.data());
  // Same order as Cifrar. The tag is set before DecryptFinal, which checks it against contexto and
  // the ciphertext; a different contexto or any changed byte makes Final fail.
  bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, clave.bytes.data(), bytes.data()) == 1 &&
            EVP_DecryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(contexto.data()),
                              static_cast<int>(contexto.size())) == 1 &&
            EVP_DecryptUpdate(c.ctx, salida, &n, bytes.data() + kBytesNonce, static_cast<int>(largo)) == 1 &&
            EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kBytesEtiqueta),
                                bytes.data() + kBytesNonce + largo) == 1 &&
            EVP_DecryptFinal_ex(c.ctx, salida + n, &fin) == 1;
  if (!ok) {
    // DecryptUpdate has already written unverified plaintext, so it is wiped before the error is
    // raised.
    OPENSSL_cleanse(claro.data(), claro.size());
    Fallo(vb::errLlamadaNoValida, "El secreto guardado no se puede descifrar");
  }
  return claro;
}

std::string ResumenConSal(std::string_view secreto) {
  std::array<unsigned char, kBytesSal> sal{};
  if (RAND_bytes(sal.data(), static_cast<int>(sal.size())) != 1) Fallo(vb::errLlamadaNoValida, "Sin azar para la sal");
  auto resumen = Derivar(secreto, sal.data(), sal.size(), kIteraciones);
  return std::string(kPrefijoResumen) + std::to_string(kIteraciones) + "$" + Base64(sal.data(), sal.size()) + "$" +
         Base64(resumen.data(), resumen.size());
}

bool ComprobarResumen(std::string_view secreto, std::string_view resumen) {
  if (resumen.substr(0, kPrefijoResumen.size()) != kPrefijoResumen) return false;
  std::string_view resto = resumen.substr(kPrefijoResumen.size());
  size_t d1 = resto.find('$');
  if (d1 == std::string_view::npos) return false;
  size_t d2 = resto.find('$', d1 + 1);
  if (d2 == std::string_view::npos) return false;
  std::string_view textoIteraciones = resto.substr(0, d1);
  // At most 8 digits, so the count stays at or below 99,999,999 and cannot overflow long.
  if (textoIteraciones.empty() || textoIteraciones.size() > 8) return false;
  long iteraciones = 0;
  for (char c : textoIteraciones) {
    if (c < '0' || c > '9') return false;
    iteraciones = iteraciones * 10 + (c - '0');
  }
  // The range check stops a stored summary from demanding unbounded work.
  if (iteraciones < kIteracionesMinimas || iteraciones > kIteracionesMaximas) return false;
  std::vector<unsigned char> sal, esperado;
  // The salt may have any decodable length, but the expected digest must be exactly 32 bytes.
  if (!DeBase64(resto.substr(d1 + 1, d2 - d1 - 1), sal) || !DeBase64(resto.substr(d2 + 1), esperado) ||
      esperado.size() != kBytesResumen)
    return false;
  auto calculado = Derivar(secreto, sal.data(), sal.size(), static_cast<int>(iteraciones));
  // CRYPTO_memcmp takes the same time wherever the first difference is.
  return CRYPTO_memcmp(calculado.data(), esperado.data(), kBytesResumen) == 0;
}

}  // namespace secretos
