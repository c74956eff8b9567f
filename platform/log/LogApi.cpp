// Registro de errores en fichero: una línea por registro, con permisos sólo para el usuario.
#include "log/LogApi.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "files/FicheroAtomico.h"
#include "host/Instalacion.h"

namespace logapi {

std::string RutaRegistro() { return instalacion::Ruta("logs/errors.jsonl"); }

// Only registroJson is written; the other arguments are ignored.
void LogApi::SendErrorLog(const std::string&, const std::string&, const std::string&, long, const std::string&,
                          const std::string& registroJson) {
  std::string ruta = RutaRegistro();
  std::error_code ec;
  rutas::CrearCarpetaPrivada(std::filesystem::path(ruta).parent_path().string(), ec);
  // O_APPEND puts every write at the current end of the file. Mode 0600 only applies when the file
  // is created, which is why fchmod follows.
  int fd = ::open(ruta.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("no se pudo abrir el registro de errores");
  ::fchmod(fd, 0600);
  std::string linea = registroJson + "\n";
  size_t escrito = 0;
  // write may store fewer bytes than asked or be interrupted. The loop resumes from the offset
  // reached and retries on EINTR.
  while (escrito < linea.size()) {
    ssize_t n = ::write(fd, linea.data() + escrito, linea.size() - escrito);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      throw std::runtime_error("no se pudo escribir el registro de errores");
    }
    escrito += static_cast<size_t>(n);
  }
  ::close(fd);
}

static std::shared_ptr<LogApi> FabricaFichero() { return std::make_shared<LogApi>(); }

static Fabrica& FabricaActual() {
  static Fabrica f = &FabricaFichero;
  return f;
}

std::shared_ptr<LogApi> CrearLogApi() { return FabricaActual()(); }
// A null factory restores the file-writing default.
void EstablecerFabrica(Fabrica fabrica) { FabricaActual() = fabrica ? fabrica : &FabricaFichero; }

}  // namespace logapi
