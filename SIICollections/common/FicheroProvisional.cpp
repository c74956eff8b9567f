// Fichero provisional que sustituye al destino al confirmarse.
#include "common/FicheroProvisional.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "common/ErrorFichero.h"
#include "files/Rutas.h"

namespace {

// Follows a symbolic link to its target, so the rename replaces the target file and not the link;
// if the link can't be resolved, the resolved name is kept.
std::string DestinoReal(const std::string& destino) {
  std::string r = rutas::Resolver(destino);
  std::error_code ec;
  if (std::filesystem::is_symlink(r, ec)) {
    auto real = std::filesystem::weakly_canonical(r, ec);
    if (!ec) return real.string();
  }
  return r;
}

// Syncs the containing folder ("." when there is none) so the rename survives a power cut.
void SincronizarCarpeta(const std::string& ruta) {
  std::string carpeta = rutas::Carpeta(ruta);
  int fd = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // el cambio de nombre ya está hecho; sólo se pierde la garantía ante un corte
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FicheroProvisional::FicheroProvisional(const std::string& destino) : destino_(DestinoReal(destino)) {
  // Names combine the pid and a counter shared by every instance; O_EXCL refuses an existing name,
  // which is retried up to 100 times, while any other error throws at once.
  static std::atomic<unsigned> contador{0};
  for (int intento = 0; fd_ < 0; ++intento) {
    provisional_ = destino_ + ".vxtmp-" + std::to_string(::getpid()) + "-" + std::to_string(contador++);
    fd_ = ::open(provisional_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno != EEXIST || intento >= 100)) {
      int e = errno;
      // Cleared so the destructor doesn't unlink a file this object never created.
      provisional_.clear();
      LanzarErrorFichero(e, destino_);
    }
  }
  struct stat st {};
  // Copies the permission bits of an existing destination.
  if (::stat(destino_.c_str(), &st) == 0) ::fchmod(fd_, st.st_mode & 07777);
}

FicheroProvisional::~FicheroProvisional() {
  if (fd_ >= 0) ::close(fd_);
  if (!provisional_.empty()) ::unlink(provisional_.c_str());
}

void FicheroProvisional::Escribir(const char* datos, size_t largo) {
  while (largo > 0) {
    ssize_t n = ::write(fd_, datos, largo);
    if (n < 0) {
      if (errno == EINTR) continue;
      LanzarErrorFichero(destino_);
    }
    datos += n;
    largo -= static_cast<size_t>(n);
  }
}

void FicheroProvisional::Confirmar() {
  if (::fsync(fd_) != 0) LanzarErrorFichero(destino_);
  int r = ::close(fd_);
  // Reset before the check so the destructor never closes it again.
  fd_ = -1;
  if (r != 0) LanzarErrorFichero(destino_);
  if (::rename(provisional_.c_str(), destino_.c_str()) != 0) LanzarErrorFichero(destino_);
  // Cleared so the destructor doesn't unlink the renamed file.
  provisional_.clear();
  SincronizarCarpeta(destino_);
}
