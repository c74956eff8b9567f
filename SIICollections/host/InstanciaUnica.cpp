// Cerrojo de instancia única por usuario y empresa (flock sobre un fichero junto al de la empresa).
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

// El nombre del cerrojo: usuario y empresa.
std::string NombreCerrojo(const std::string& rutaEmpresa) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Resumen(ClaveEmpresa(rutaEmpresa))));
  return "VelmorixSII-" + std::to_string(getuid()) + "-" + hex + ".lock";
}

}  // namespace

// Junto al fichero de la empresa (en su carpeta real): dos instalaciones que apuntan a la misma
// empresa (una copiada guarda las rutas absolutas) ven el mismo cerrojo.
std::string RutaCerrojoInstancia(const std::string& rutaEmpresa) {
  std::error_code ec;
  std::filesystem::path real = std::filesystem::weakly_canonical(rutas::Resolver(rutaEmpresa), ec);
  if (ec) real = rutas::Resolver(rutaEmpresa);
  return (real.parent_path() / NombreCerrojo(rutaEmpresa)).string();
}

bool TomarInstanciaUnica(const std::string& rutaEmpresa) {
  SoltarInstanciaUnica();
  int fd = ::open(RutaCerrojoInstancia(rutaEmpresa).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // Carpeta de la empresa sin escritura: al menos las copias de esta instalación no chocan.
    const std::string reserva = instalacion::Ruta("run/" + NombreCerrojo(rutaEmpresa));
    CrearDirectorio(rutas::Carpeta(reserva));
    fd = ::open(reserva.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  }
  if (fd < 0) return true;  // sin carpeta donde dejarlo no hay con quién chocar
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
