// Localización de la instalación anfitriona.
#include "host/Instalacion.h"

#include <cstdlib>

#include "files/Rutas.h"

namespace instalacion {

static std::string& Fijada() {
  static std::string carpeta;
  return carpeta;
}

std::string Carpeta() {
  if (!Fijada().empty()) return Fijada();
  if (const char* h = std::getenv("VELMORIX_HOME"); h && *h) return rutas::SinBarraFinal(h);
  const char* home = std::getenv("HOME");
  return rutas::Unir(home && *home ? home : "/tmp", ".velmorix");
}

std::string Ruta(const std::string& relativa) { return rutas::Unir(Carpeta(), relativa); }

void Establecer(const std::string& carpeta) { Fijada() = carpeta.empty() ? std::string() : rutas::SinBarraFinal(carpeta); }

}  // namespace instalacion
