// Existencia, copia y lectura de ficheros.
#include "common/Ficheros.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/ErrorFichero.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "ui/UiPort.h"

namespace {

constexpr long kBloque = 32767;   // tamaño de bloque de la copia
constexpr int kReintentos = 2000;  // reintentos de un paso con el origen ocupado, en una llamada

class Descriptor {
public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Fd() const { return fd_; }
  void Poner(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

private:
  int fd_;
};

int AbrirParaLeer(const std::string& ruta) {
  int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) LanzarErrorFichero(ruta);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    LanzarErrorFichero(e == 0 ? EINVAL : e, ruta);
  }
  return fd;
}

// Lee exactamente "largo" bytes; el fichero que se acorta por el camino es el error 62.
void LeerExacto(int fd, char* destino, size_t largo, const std::string& ruta) {
  while (largo > 0) {
    ssize_t n = ::read(fd, destino, largo);
    if (n < 0) {
      if (errno == EINTR) continue;
      LanzarErrorFichero(ruta);
    }
    if (n == 0) vb::Raise(62);
    destino += n;
    largo -= static_cast<size_t>(n);
  }
}

}  // namespace

bool ExisteFichero(const std::string& ruta) {
  if (ruta.empty()) return false;
  std::string real = rutas::Resolver(ruta);
  int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool es = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  return es;
}

std::string LeerBytesFichero(const std::string& ruta) {
  std::string real = rutas::Resolver(ruta);
  Descriptor f(AbrirParaLeer(real));
  std::string bytes;
  char tampon[65536];
  for (;;) {
    ssize_t n = ::read(f.Fd(), tampon, sizeof tampon);
    if (n < 0) {
      if (errno == EINTR) continue;
      LanzarErrorFichero(real);
    }
    if (n == 0) break;
    bytes.append(tampon, static_cast<size_t>(n));
  }
  return bytes;
}

std::string RutaDestino(const std::string& ruta) {
  std::string r = rutas::Resolver(ruta);
  std::error_code ec;
  if (std::filesystem::is_symlink(r, ec)) {
    auto real = std::filesystem::weakly_canonical(r, ec);
    if (!ec) r = real.string();
  }
  std::string carpeta = rutas::Carpeta(r);
  if (!carpeta.empty() && !rutas::EsCarpeta(carpeta)) LanzarErrorFichero(ENOENT, r);
  return r;
}

bool CopiarFichero(const std::string& origenDado, const std::string& destinoDado) {
  const std::string origen = rutas::Resolver(origenDado);
  int reintentos = 0;
  // Un paso que falla con el origen ocupado se repite al momento; otro fallo sale al manejador.
  auto paso = [&](auto&& accion) {
    for (;;) {
      try {
        accion();
        return;
      } catch (const ErrorFichero& e) {
        if (!e.Ocupado() || ++reintentos > kReintentos) throw;
      }
    }
  };
  try {
    // 1. Abre el origen y crea la copia provisional junto al destino.
    Descriptor fuente;
    paso([&] { fuente.Poner(AbrirParaLeer(origen)); });
    std::unique_ptr<rutas::FicheroAtomico> copia;
    paso([&] { copia = std::make_unique<rutas::FicheroAtomico>(RutaDestino(destinoDado)); });
    // 2. Bloquea el origen entero para lectura: nadie lo escribe mientras se copia.
    paso([&] {
      struct flock cerrojo {};
      cerrojo.l_type = F_RDLCK;
      cerrojo.l_whence = SEEK_SET;
      if (::fcntl(fuente.Fd(), F_OFD_SETLK, &cerrojo) != 0)
        LanzarErrorFichero(errno == EACCES ? EAGAIN : errno, origen);
    });
    // 3. Primero el resto de dividir por el bloque, luego los bloques enteros.
    struct stat st {};
    paso([&] {
      if (::fstat(fuente.Fd(), &st) != 0) LanzarErrorFichero(origen);
    });
    const long n = static_cast<long>(st.st_size);
    std::vector<char> tampon(kBloque);
    auto copiar = [&](long largo) {
      paso([&] { LeerExacto(fuente.Fd(), tampon.data(), static_cast<size_t>(largo), origen); });
      copia->Escribir(tampon.data(), static_cast<size_t>(largo));  // un fallo lo informa Confirmar
    };
    if (n % kBloque > 0) copiar(n % kBloque);
    for (long i = 0; i < n / kBloque; ++i) copiar(kBloque);
    // 4. La copia entera ocupa el lugar del destino; al cerrar el origen se suelta su cerrojo.
    paso([&] { copia->Confirmar(); });
    return true;
  } catch (const ErrorFichero& e) {
    if (e.Ocupado()) return false;  // sigue ocupado tras los reintentos
    ui::MsgBox(e.Descripcion(), ui::vbInformation, "Velmorix");
  } catch (const vb::VbError& e) {
    ui::MsgBox(e.Descripcion(), ui::vbInformation, "Velmorix");
  }
  return false;
}
