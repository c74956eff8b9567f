// Cerrojo de instancia única por usuario y empresa (flock sobre un fichero de la instalación).
#include "host/InstanciaUnica.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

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

}  // namespace

std::string RutaCerrojoInstancia(const std::string& rutaEmpresa) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx",
                static_cast<unsigned long long>(Resumen(rutas::Resolver(rutaEmpresa))));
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
