// Localización de la instalación anfitriona.
#include "host/Instalacion.h"

#include <cstdlib>

#include "files/Rutas.h"
#include "vb/VbError.h"

namespace instalacion {

static std::string& Fijada() {
  static std::string carpeta;
  return carpeta;
}

std::string Carpeta() {
  if (!Fijada().empty()) return Fijada();
  if (const char* h = std::getenv("VELMORIX_HOME"); h && *h) return rutas::SinBarraFinal(h);
  // Sin HOME no hay carpeta propia del usuario: una carpeta fija en el temporal compartido la
  // verían (y prepararían) otros usuarios del equipo.
  const char* home = std::getenv("HOME");
  if (!home || !*home)
    vb::Raise(vb::errRutaNoEncontrada,
              "No se sabe dónde está la instalación: defina VELMORIX_HOME o HOME (la carpeta del usuario)",
              "Instalacion");
  return rutas::Unir(home, ".velmorix");
}

std::string Ruta(const std::string& relativa) { return rutas::Unir(Carpeta(), relativa); }

void Establecer(const std::string& carpeta) { Fijada() = carpeta.empty() ? std::string() : rutas::SinBarraFinal(carpeta); }

}  // namespace instalacion
