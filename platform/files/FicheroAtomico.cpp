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

bool SincronizarCarpeta(const std::string& carpeta) {
  // An empty folder means the current directory; O_DIRECTORY makes the open fail on anything that
  // is not a folder.
  int fd = ::open(carpeta.empty() ? "." : carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool bien = ::fsync(fd) == 0;
  ::close(fd);
  return bien;
}

bool FicheroPrivado(const std::string& ruta) {
  // There is no O_TRUNC, so an existing file keeps its contents. fchmod is needed because the open
  // mode applies only on creation and is reduced by the umask.
  const int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool bien = ::fchmod(fd, 0600) == 0;
  ::close(fd);
  return bien;
}

bool CrearCarpetaPrivada(const std::string& carpeta, std::error_code& error) {
  error.clear();
  std::filesystem::path ruta = std::filesystem::path(carpeta).lexically_normal();
  // A trailing separator leaves no filename, e.g. "a/b/" becomes "a/b", so the recursion works on
  // the real folder.
  if (!ruta.empty() && !ruta.has_filename()) ruta = ruta.parent_path();
  if (ruta.empty() || std::filesystem::is_directory(ruta, error)) return !error;
  error.clear();
  const std::filesystem::path arriba = ruta.parent_path();
  // Parents are created first, from the top down.
  if (!arriba.empty() && !CrearCarpetaPrivada(arriba.string(), error)) return false;
  if (::mkdir(ruta.c_str(), 0700) != 0) {
    // Another process created the folder in the meantime; that counts as success.
    if (errno == EEXIST && std::filesystem::is_directory(ruta, error)) return true;
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  // The parent folder is synced so the new entry is on disk before returning.
  if (!SincronizarCarpeta(arriba.empty() ? "." : arriba.string())) {
    error = std::error_code(errno, std::generic_category());
    return false;
  }
  return true;
}

void EscribirFicheroAtomico(const std::string& destino, std::string_view contenido, unsigned modo) {
  FicheroAtomico f(destino, modo);
  if (!f.Escribir(contenido)) vb::Raise(vb::errES, "Error al escribir el fichero " + destino, "FicheroAtomico");
  f.Confirmar();
}

FicheroAtomico::FicheroAtomico(std::string destino, unsigned modo) : destino_(std::move(destino)) {
  // The counter is shared by every instance in the process. Together with the pid it gives
  // distinct provisional names, and up to 100 names are tried when one already exists.
  static std::atomic<unsigned> contador{0};
  std::string carpeta = Carpeta(destino_);
  std::string nombre = Nombre(destino_);
  for (int intento = 0; intento < 100 && !f_; ++intento) {
    provisional_ = carpeta + ".~" + nombre + "." + std::to_string(getpid()) + "." + std::to_string(contador++) + ".tmp";
    // Sólo del usuario salvo que se pidan otros permisos.
    int fd = ::open(provisional_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modo ? modo : 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      vb::Raise(vb::errAccesoRuta, "No se puede crear el fichero " + destino_ + ": " + std::strerror(errno), "FicheroAtomico");
    }
    // fdopen takes over fd; if it fails, the descriptor is closed and the provisional is removed
    // here.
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
  // Mode bits of an existing destination are copied to the new file; a failed fchmod is ignored.
  if (::stat(destino_.c_str(), &st) == 0) ::fchmod(::fileno(f_), st.st_mode & 07777);
}

FicheroAtomico::~FicheroAtomico() {
  if (f_) std::fclose(f_);
  // After a rename the provisional no longer exists; this only removes files that were never
  // confirmed.
  if (!confirmado_) ::unlink(provisional_.c_str());
}

bool FicheroAtomico::Escribir(const void* datos, size_t largo) {
  if (fallo_ || !f_) return false;
  // The first short write sets fallo_, so every later write returns false and Terminar raises.
  if (largo > 0 && std::fwrite(datos, 1, largo, f_) != largo) fallo_ = true;
  return !fallo_;
}

void FicheroAtomico::Confirmar() { Terminar(true); }

void FicheroAtomico::ConfirmarNuevo() { Terminar(false); }

void FicheroAtomico::ConfirmarNuevo(std::string destino) {
  destino_ = std::move(destino);
  Terminar(false);
}

namespace {

[[noreturn]] void FalloAlRenombrar(const std::string& destino, int error) {
  if (error == EEXIST) vb::Raise(vb::errFicheroExiste, "El archivo ya existe: " + destino, "FicheroAtomico");
  // La carpeta del destino no existe: el mismo error que al crear allí el fichero.
  if (error == ENOENT || error == ENOTDIR)
    vb::Raise(vb::errAccesoRuta, "No se puede crear el fichero " + destino + ": " + std::strerror(error), "FicheroAtomico");
  vb::Raise(vb::errES, "No se puede escribir el fichero " + destino + ": " + std::strerror(error), "FicheroAtomico");
}

// El provisional en otro disco: se copia en un provisional junto al destino y se confirma allí.
void CopiarSinSustituir(const std::string& provisional, const std::string& destino) {
  std::FILE* origen = std::fopen(provisional.c_str(), "rb");
  if (!origen) FalloAlRenombrar(destino, errno);
  // The copy has no mode argument, so it is created as 0600.
  FicheroAtomico copia(destino);
  char trozo[1 << 16];
  bool bien = true;
  // The file is copied in 64 KiB chunks, stopping at the first failed write.
  for (size_t n; bien && (n = std::fread(trozo, 1, sizeof trozo, origen)) > 0;) bien = copia.Escribir(trozo, n);
  if (std::ferror(origen)) bien = false;
  std::fclose(origen);
  if (!bien) vb::Raise(vb::errES, "Error al escribir el fichero " + destino, "FicheroAtomico");
  // If the destination appeared in the meantime this raises, and the owner's destructor removes
  // the original provisional because confirmado_ is still false.
  copia.ConfirmarNuevo();
  ::unlink(provisional.c_str());
}

// Renombrar sin sustituir es atómico: dos escritores con el mismo nombre nunca se pisan.
void RenombrarSinSustituir(const std::string& provisional, const std::string& destino) {
  if (::renameat2(AT_FDCWD, provisional.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno == EXDEV) return CopiarSinSustituir(provisional, destino);
  // EINVAL or ENOSYS mean exclusive rename is not supported here, so the code falls back to link.
  if (errno != EINVAL && errno != ENOSYS) FalloAlRenombrar(destino, errno);
  // Sistema de ficheros sin renombrado exclusivo: un enlace nuevo tampoco sustituye nada.
  if (::link(provisional.c_str(), destino.c_str()) != 0) FalloAlRenombrar(destino, errno);
  ::unlink(provisional.c_str());
}

}  // namespace

void FicheroAtomico::Terminar(bool sustituir) {
  // A second call to confirm does nothing.
  if (confirmado_) return;
  // Flushing and fsync happen before the rename, so the final name never points to unwritten
  // content.
  bool bien = f_ && !fallo_ && std::fflush(f_) == 0 && ::fsync(::fileno(f_)) == 0;
  if (f_ && std::fclose(f_) != 0) bien = false;
  // Cleared so the destructor does not close the stream a second time.
  f_ = nullptr;
  if (!bien) vb::Raise(vb::errES, "Error al escribir el fichero " + destino_, "FicheroAtomico");
  if (sustituir) {
    std::error_code ec;
    // std::filesystem::rename replaces an existing destination in a single step.
    std::filesystem::rename(provisional_, destino_, ec);
    if (ec) vb::Raise(vb::errES, "No se puede escribir el fichero " + destino_ + ": " + ec.message(), "FicheroAtomico");
  } else {
    RenombrarSinSustituir(provisional_, destino_);
  }
  // Set before the folder sync, so if the sync raises, the destructor does not try to remove a
  // provisional that was already renamed.
  confirmado_ = true;
  // Sin esto el cambio de nombre puede no haber llegado al disco aunque el contenido sí.
  if (!SincronizarCarpeta(Carpeta(destino_)))
    vb::Raise(vb::errES, "No se puede sincronizar la carpeta de " + destino_, "FicheroAtomico");
}

}  // namespace rutas
