// Carpetas sin escritura de verdad para las pruebas (ver la cabecera).
#include "support/CarpetaMontada.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"

namespace prueba {

namespace {

// Un espacio de montajes propio, con los montajes privados: lo que se monte no sale del proceso.
// "" si se pudo; si no, el motivo.
std::string MontajesPropios() {
  if (::geteuid() != 0) return "hace falta ser root para montar";
  if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare(CLONE_NEWNS) no disponible: ") + std::strerror(errno);
  if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("no se pueden hacer privados los montajes: ") + std::strerror(errno);
  return {};
}

// La ruta (carpeta o fichero) enlazada sobre sí misma y vuelta a montar sólo para lectura. "" si se
// pudo; si no, el motivo. "montada" dice si queda un enlace que soltar.
std::string EnlazarSoloLectura(const std::string& ruta, const char* que, bool& montada) {
  std::string motivo = MontajesPropios();
  if (!motivo.empty()) return motivo;
  if (::mount(ruta.c_str(), ruta.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return std::string("no se puede enlazar ") + que + ": " + std::strerror(errno);
  montada = true;
  if (::mount(nullptr, ruta.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
    return std::string("no se puede dejar ") + que + " sólo para lectura: " + std::strerror(errno);
  return {};
}

}  // namespace

CarpetaMontada::CarpetaMontada(std::string ruta) : ruta_(std::move(ruta)) {
  motivo_ = MontajesPropios();
  if (!motivo_.empty()) return;
  std::filesystem::create_directories(ruta_);
  if (::mount("tmpfs", ruta_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0) {
    motivo_ = std::string("no se puede montar el tmpfs: ") + std::strerror(errno);
    return;
  }
  montada_ = true;
}

CarpetaMontada::~CarpetaMontada() {
  if (montada_) ::umount2(ruta_.c_str(), MNT_DETACH);
}

bool CarpetaMontada::SoloLectura() {
  return ::mount(nullptr, ruta_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool CarpetaMontada::Llenar() {
  const int fd = ::open((ruta_ + "/relleno").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const std::string bloque(4096, 'x');
  while (::write(fd, bloque.data(), bloque.size()) > 0) {
  }
  while (::write(fd, bloque.data(), 1) > 0) {
  }
  const bool lleno = errno == ENOSPC;
  ::close(fd);
  return lleno;
}

CarpetaSoloLectura::CarpetaSoloLectura(std::string ruta) : ruta_(std::move(ruta)) {
  std::filesystem::create_directories(ruta_);
  motivo_ = EnlazarSoloLectura(ruta_, "la carpeta", montada_);
}

CarpetaSoloLectura::~CarpetaSoloLectura() {
  if (montada_) ::umount2(ruta_.c_str(), MNT_DETACH);
}

FicheroSoloLectura::FicheroSoloLectura(std::string ruta) : ruta_(std::move(ruta)) {
  motivo_ = EnlazarSoloLectura(ruta_, "el fichero", montado_);
}

void FicheroSoloLectura::Soltar() {
  if (montado_) ::umount2(ruta_.c_str(), MNT_DETACH);
  montado_ = false;
}

CarpetasRespuestaSoloLectura::CarpetasRespuestaSoloLectura(const std::string& peticion)
    : rutas_{rutas::ConBarraFinal(rutas::Carpeta(rutas::Resolver(peticion))),
             UtilidadesHost().WorkFilePath("RespuestasSII/"), UtilidadesHost().DataFolder() + "RespuestasSII/",
             rutas::ConBarraFinal(instalacion::Ruta("logs")) + "RespuestasSII/"} {
  for (const std::string& ruta : rutas_) {
    montadas_.push_back(std::make_unique<CarpetaSoloLectura>(ruta));
    if (!montadas_.back()->Montada() && motivo_.empty()) motivo_ = montadas_.back()->Motivo();
  }
}

}  // namespace prueba
