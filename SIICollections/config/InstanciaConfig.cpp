// Instancia única de la ventana de configuración (ver la cabecera).
#include "config/InstanciaConfig.h"

#include <memory>

namespace config {

namespace {
// Function-local static, so the instance starts empty on first use and is destroyed at program
// exit if never released.
std::unique_ptr<FrmConfig>& Instancia() {
  static std::unique_ptr<FrmConfig> instancia;
  return instancia;
}
}  // namespace

FrmConfig& InstanciaConfiguracion(ConfiguracionTipos& tipos, PuertosConfig puertos) {
  std::unique_ptr<FrmConfig>& i = Instancia();
  // Only the first call, or the first after LiberarConfiguracion, builds and loads the window;
  // later calls ignore tipos and puertos.
  if (!i) {
    i = std::make_unique<FrmConfig>(tipos, std::move(puertos));
    i->Form_Load();
  }
  return *i;
}

bool HayInstanciaConfiguracion() { return Instancia() != nullptr; }

void LiberarConfiguracion() { Instancia().reset(); }

namespace {
// Stays empty until the interface sets it; calling it while empty throws std::bad_function_call.
std::function<void(FrmConfig&)>& Vista() {
  static std::function<void(FrmConfig&)> vista;
  return vista;
}
}  // namespace

void EstablecerVistaConfiguracion(std::function<void(FrmConfig&)> mostrar) { Vista() = std::move(mostrar); }
const std::function<void(FrmConfig&)>& VistaConfiguracion() { return Vista(); }

}  // namespace config
