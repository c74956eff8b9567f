// Cerrojo de instancia única por usuario y empresa (flock sobre un fichero de la instalación).
#include "host/InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "shared/CrearDirectorio.h"
#include "files/Rutas.h"
#include "host/Instalacion.h"

namespace {

int descriptor = -1;  // el cerrojo de este proceso; se cierra con el proceso

// FNV-1a de 64 bits: estable entre compilaciones (std::hash no lo es).
uint64_t Resumen(const std::string& texto) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : texto) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// La empresa es el fichero, no el texto de su ruta: "datos//X.VXT", un enlace simbólico o uno
// duro llevan al mismo cerrojo (dispositivo e inodo). Un fichero que no existe, por su ruta
// canónica.
std::string ClaveEmpresa(const std::string& rutaEmpresa) {
  const std::string ruta = rutas::Resolver(rutaEmpresa);
  struct stat st {};
  if (::stat(ruta.c_str(), &st) == 0)
    return "inodo:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
  std::error_code ec;
  const std::filesystem::path canonica = std::filesystem::weakly_canonical(ruta, ec);
  return ec ? ruta : canonica.string();
}

}  // namespace

std::string RutaCerrojoInstancia(const std::string& rutaEmpresa) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Resumen(ClaveEmpresa(rutaEmpresa))));
  return instalacion::Ruta("run/VelmorixSII-" + std::to_string(getuid()) + "-" + hex + ".lock");
}

bool TomarInstanciaUnica(const std::string& rutaEmpresa) {
  SoltarInstanciaUnica();
  const std::string ruta = RutaCerrojoInstancia(rutaEmpresa);
  CrearDirectorio(rutas::Carpeta(ruta));
  const int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // sin carpeta de la instalación no hay con quién chocar
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  descriptor = fd;
  return true;
}

void SoltarInstanciaUnica() {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}
