// Cifrado en reposo de los secretos del módulo con la clave del usuario (AES-256-GCM de OpenSSL).
#include "crypto/Secretos.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "vb/VbError.h"

namespace secretos {

namespace {

constexpr size_t kLargoClave = 32;
constexpr size_t kLargoIv = 12;
constexpr size_t kLargoEtiqueta = 16;
constexpr const char* kPrefijo = "vx1:";
constexpr long kAccesoDenegado = -2147024891;  // el número que da el sistema al negar un acceso

[[noreturn]] void Denegado() { vb::Raise(kAccesoDenegado, "Acceso denegado.", "secretos"); }

struct Clave {
  std::array<unsigned char, kLargoClave> bytes{};
  ~Clave() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

bool LeerTodo(int fd, unsigned char* destino, size_t largo) {
  size_t leido = 0;
  while (leido < largo) {
    ssize_t n = ::read(fd, destino + leido, largo - leido);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    leido += static_cast<size_t>(n);
  }
  return true;
}

bool EscribirTodo(int fd, const unsigned char* origen, size_t largo) {
  size_t escrito = 0;
  while (escrito < largo) {
    ssize_t n = ::write(fd, origen + escrito, largo - escrito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    escrito += static_cast<size_t>(n);
  }
  return true;
}

// Lee la clave del usuario; si no existe y se pide, la crea (carpeta 0700, fichero 0600, creado en
// exclusiva para que dos procesos no se pisen).
void CargarClave(Clave& clave, bool crear) {
  std::string ruta = RutaClave();
  std::string carpeta = rutas::SinBarraFinal(rutas::Carpeta(ruta));
  Descriptor d;
  d.fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (d.fd < 0 && errno == ENOENT && crear) {
    std::error_code ec;
    std::filesystem::create_directories(instalacion::Carpeta(), ec);
    ::mkdir(carpeta.c_str(), 0700);
    Descriptor nuevo;
    nuevo.fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (nuevo.fd >= 0) {
      if (RAND_bytes(clave.bytes.data(), static_cast<int>(clave.bytes.size())) != 1 ||
          !EscribirTodo(nuevo.fd, clave.bytes.data(), clave.bytes.size()) || ::fsync(nuevo.fd) != 0) {
        ::unlink(ruta.c_str());
        vb::Raise(vb::errES, "No se pudo crear la clave de cifrado del usuario", "secretos");
      }
      return;
    }
    if (errno != EEXIST) vb::Raise(vb::errPermisoDenegado, "No se pudo crear la clave de cifrado del usuario", "secretos");
    d.fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // la creó otro proceso a la vez
  }
  if (d.fd < 0) {
    if (crear) vb::Raise(vb::errPermisoDenegado, "No se pudo leer la clave de cifrado del usuario", "secretos");
    Denegado();
  }
  struct stat st {};
  if (::fstat(d.fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) Denegado();
  // Una clave que otros pueden leer se deja otra vez sólo para el usuario.
  if ((st.st_mode & 077) != 0) ::fchmod(d.fd, 0600);
  if (st.st_size != static_cast<off_t>(kLargoClave) || !LeerTodo(d.fd, clave.bytes.data(), clave.bytes.size())) Denegado();
}

std::string Base64(const std::vector<unsigned char>& datos) {
  std::string r(4 * ((datos.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(r.data()), datos.data(), static_cast<int>(datos.size()));
  r.resize(static_cast<size_t>(n));
  return r;
}

std::vector<unsigned char> DeBase64(const std::string& texto) {
  if (texto.empty() || texto.size() % 4 != 0) Denegado();
  std::vector<unsigned char> r(texto.size() / 4 * 3);
  int n = EVP_DecodeBlock(r.data(), reinterpret_cast<const unsigned char*>(texto.data()), static_cast<int>(texto.size()));
  if (n < 0) Denegado();
  size_t relleno = 0;
  if (texto.back() == '=') ++relleno;
  if (texto.size() > 1 && texto[texto.size() - 2] == '=') ++relleno;
  r.resize(static_cast<size_t>(n) - relleno);
  return r;
}

using Contexto = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

}  // namespace

std::string RutaClave() { return instalacion::Ruta("claves/usuario-" + std::to_string(::geteuid()) + ".key"); }

void Olvidar(std::string& secreto) {
  if (!secreto.empty()) OPENSSL_cleanse(secreto.data(), secreto.size());
  secreto.clear();
}

std::string Cifrar(const std::string& claro) {
  Clave clave;
  CargarClave(clave, true);
  std::vector<unsigned char> salida(kLargoIv + claro.size() + kLargoEtiqueta);
  if (RAND_bytes(salida.data(), static_cast<int>(kLargoIv)) != 1) vb::Raise(vb::errES, "Sin datos aleatorios", "secretos");
  Contexto ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int n = 0, fin = 0;
  bool bien = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, clave.bytes.data(), salida.data()) == 1 &&
              EVP_EncryptUpdate(ctx.get(), salida.data() + kLargoIv, &n,
                                reinterpret_cast<const unsigned char*>(claro.data()), static_cast<int>(claro.size())) == 1 &&
              EVP_EncryptFinal_ex(ctx.get(), salida.data() + kLargoIv + n, &fin) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kLargoEtiqueta),
                                  salida.data() + kLargoIv + claro.size()) == 1;
  if (!bien) vb::Raise(vb::errES, "No se pudo cifrar el secreto", "secretos");
  return kPrefijo + Base64(salida);
}

std::string Descifrar(const std::string& cifrado) {
  std::string prefijo = kPrefijo;
  if (cifrado.compare(0, prefijo.size(), prefijo) != 0) Denegado();
  std::vector<unsigned char> datos = DeBase64(cifrado.substr(prefijo.size()));
  if (datos.size() < kLargoIv + kLargoEtiqueta) Denegado();
  Clave clave;
  CargarClave(clave, false);
  size_t largo = datos.size() - kLargoIv - kLargoEtiqueta;
  std::string claro(largo, '\0');
  Contexto ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  int n = 0, fin = 0;
  bool bien = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, clave.bytes.data(), datos.data()) == 1 &&
              EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()), &n, datos.data() + kLargoIv,
                                static_cast<int>(largo)) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kLargoEtiqueta),
                                  datos.data() + kLargoIv + largo) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(claro.data()) + n, &fin) == 1;
  if (!bien) {
    Olvidar(claro);
    Denegado();
  }
  return claro;
}

}  // namespace secretos
