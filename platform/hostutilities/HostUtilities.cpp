// Utilidades del anfitrión: ajustes, carpetas de la instalación, rutas y redondeo.
#include "hostutilities/HostUtilities.h"

#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "hostutilities/AlmacenAjustes.h"
#include "vb/Formato.h"

HostUtilities::HostUtilities() = default;
HostUtilities::~HostUtilities() = default;

std::string HostUtilities::GetSetting(const std::string& clave, const std::string& seccion, const std::string& defecto,
                                      const std::string& programa) {
  if (!ajustes_) ajustes_ = std::make_unique<AlmacenAjustes>(instalacion::Ruta("settings.db"));
  auto v = ajustes_->Leer(programa, seccion, clave);
  return v ? *v : defecto;
}

void HostUtilities::SaveSetting(const std::string& clave, const std::string& valor, const std::string& seccion,
                                const std::string& programa) {
  if (!ajustes_) ajustes_ = std::make_unique<AlmacenAjustes>(instalacion::Ruta("settings.db"));
  ajustes_->Grabar(programa, seccion, clave, valor);
}

std::string HostUtilities::DataFolder(const std::string&) { return rutas::ConBarraFinal(instalacion::Ruta("datos")); }

std::string HostUtilities::CommonFolder(const std::string&) { return rutas::ConBarraFinal(instalacion::Ruta("comun")); }

std::string HostUtilities::SpecialFolder(int numero, int) {
  switch (numero) {
    case 38: return instalacion::Ruta("programas");
    case 43: return instalacion::Ruta("comunes");
    default: return instalacion::Carpeta();
  }
}

std::string HostUtilities::WorkFilePath(const std::string& nombre) {
  std::string carpeta = instalacion::Ruta("work");
  if (nombre.empty()) return carpeta;
  return rutas::Unir(carpeta, nombre);
}

void HostUtilities::SplitPath(const std::string& ruta, std::string& carpeta, std::string& nombre, std::string& extension,
                              std::string& libre) {
  carpeta = rutas::Carpeta(ruta);
  nombre = rutas::NombreSinExtension(ruta);
  extension = rutas::Extension(ruta);
  libre.clear();
}

double HostUtilities::Round(double valor, int decimales) { return vb::Round(valor, decimales); }

static std::unique_ptr<HostUtilities>& Instancia() {
  static std::unique_ptr<HostUtilities> u;
  return u;
}

HostUtilities& UtilidadesHost() {
  if (!Instancia()) Instancia() = std::make_unique<HostUtilities>();
  return *Instancia();
}

void ReiniciarUtilidadesHost() { Instancia().reset(); }
