// Fichero escrito en un provisional y renombrado al confirmar.
#include "files/FicheroAtomico.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/Rutas.h"
#include "vb/VbError.h"

namespace rutas {

FicheroAtomico::FicheroAtomico(std::string destino) : destino_(std::move(destino)) {
  static std::atomic<unsigned> contador{0};
  std::string carpeta = Carpeta(destino_);
  std::string nombre = Nombre(destino_);
  for (int intento = 0; intento < 100 && !f_; ++intento) {
    provisional_ = carpeta + ".~" + nombre + "." + std::to_string(getpid()) + "." + std::to_string(contador++) + ".tmp";
    // Permisos normales (0666 menos la máscara del proceso), como cualquier fichero nuevo.
    int fd = ::open(provisional_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      vb::Raise(vb::errAccesoRuta, "No se puede crear el fichero " + destino_ + ": " + std::strerror(errno), "FicheroAtomico");
    }
    f_ = ::fdopen(fd, "wb");
    if (!f_) {
      ::close(fd);
      ::unlink(provisional_.c_str());
      vb::Raise(vb::errAccesoRuta, "No se puede crear el fichero " + destino_, "FicheroAtomico");
    }
  }
  if (!f_) vb::Raise(vb::errAccesoRuta, "No se puede crear el fichero " + destino_, "FicheroAtomico");
  // Al sustituir un fichero, el nuevo conserva los permisos del anterior.
  struct stat st {};
  if (::stat(destino_.c_str(), &st) == 0) ::fchmod(::fileno(f_), st.st_mode & 07777);
}

FicheroAtomico::~FicheroAtomico() {
  if (f_) std::fclose(f_);
  if (!confirmado_) ::unlink(provisional_.c_str());
}

bool FicheroAtomico::Escribir(const void* datos, size_t largo) {
  if (fallo_ || !f_) return false;
  if (largo > 0 && std::fwrite(datos, 1, largo, f_) != largo) fallo_ = true;
  return !fallo_;
}

void FicheroAtomico::Confirmar() { Terminar(true); }

void FicheroAtomico::ConfirmarNuevo() { Terminar(false); }

void FicheroAtomico::Terminar(bool sustituir) {
  if (confirmado_) return;
  bool bien = f_ && !fallo_ && std::fflush(f_) == 0 && ::fsync(::fileno(f_)) == 0;
  if (f_ && std::fclose(f_) != 0) bien = false;
  f_ = nullptr;
  if (!bien) vb::Raise(vb::errES, "Error al escribir el fichero " + destino_, "FicheroAtomico");
  if (!sustituir) {
    // Renombrar sin sustituir es atómico: dos escritores con el mismo nombre nunca se pisan.
    if (::renameat2(AT_FDCWD, provisional_.c_str(), AT_FDCWD, destino_.c_str(), RENAME_NOREPLACE) == 0) {
      confirmado_ = true;
      return;
    }
    if (errno == EEXIST) vb::Raise(vb::errFicheroExiste, "El archivo ya existe: " + destino_, "FicheroAtomico");
    if (errno != EINVAL && errno != ENOSYS)
      vb::Raise(vb::errES, "No se puede escribir el fichero " + destino_ + ": " + std::strerror(errno), "FicheroAtomico");
    // Sistema de ficheros sin renombrado exclusivo: un enlace nuevo tampoco sustituye nada.
    if (::link(provisional_.c_str(), destino_.c_str()) != 0) {
      if (errno == EEXIST) vb::Raise(vb::errFicheroExiste, "El archivo ya existe: " + destino_, "FicheroAtomico");
      vb::Raise(vb::errES, "No se puede escribir el fichero " + destino_ + ": " + std::strerror(errno), "FicheroAtomico");
    }
    ::unlink(provisional_.c_str());
    confirmado_ = true;
    return;
  }
  std::error_code ec;
  std::filesystem::rename(provisional_, destino_, ec);
  if (ec) vb::Raise(vb::errES, "No se puede escribir el fichero " + destino_ + ": " + ec.message(), "FicheroAtomico");
  confirmado_ = true;
}

}  // namespace rutas
