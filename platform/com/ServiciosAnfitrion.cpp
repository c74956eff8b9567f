// Reenvío del puerto de interfaz y del reloj del programa a la librería.
#include "com/ServiciosAnfitrion.h"

#include <cstdlib>
#include <string>

#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Reloj.h"

namespace com {

namespace {

// Marca de este binario: su dirección es distinta en el programa y en la librería.
const char kMarca = 0;

// Lives in the program binary; each call resolves ui::Ui() at call time, so a UI port the program
// installs later is still what the library reaches.
class UiReenviada : public ui::UiPort {
public:
  ui::Respuesta MsgBox(const ui::Caja& caja) override { return ui::Ui().MsgBox(caja); }
  bool MostrarFormulario(ui::Formulario& formulario) override { return ui::Ui().MostrarFormulario(formulario); }
  std::string PromptValue(const std::string& etiqueta, int tipo, int longitud, const std::string& defecto,
                          const std::string& extra, int bandera) override {
    return ui::Ui().PromptValue(etiqueta, tipo, longitud, defecto, extra, bandera);
  }
  std::string PickFolder(const std::string& titulo) override { return ui::Ui().PickFolder(titulo); }
  std::string PickDate(const std::string& inicial) override { return ui::Ui().PickDate(inicial); }
  std::string PickRecord(const std::string& tabla, const std::string& carpeta, const std::string& empresa,
                         int campoCodigo, int campoNombre, const std::string& inicial, int bandera) override {
    return ui::Ui().PickRecord(tabla, carpeta, empresa, campoCodigo, campoNombre, inicial, bandera);
  }
  void VerListado(const ui::Listado& listado) override { ui::Ui().VerListado(listado); }
  bool AbrirDocumento(const std::string& rutaODireccion) override { return ui::Ui().AbrirDocumento(rutaODireccion); }
  ui::AccionSoporte MostrarPeticionSoporte(ui::PeticionSoporte& peticion) override {
    return ui::Ui().MostrarPeticionSoporte(peticion);
  }
  bool IniciarPrograma(const std::string& programa, const std::vector<std::string>& argumentos) override {
    return ui::Ui().IniciarPrograma(programa, argumentos);
  }
};

// Same forwarding for the clock, through vb::ElReloj() on each call.
class RelojReenviado : public vb::Reloj {
public:
  vb::Fecha Ahora() override { return vb::ElReloj().Ahora(); }
  double Timer() override { return vb::ElReloj().Timer(); }
  void Dormir(int milisegundos) override { vb::ElReloj().Dormir(milisegundos); }
  void DoEvents() override { vb::ElReloj().DoEvents(); }
};

}  // namespace

ServiciosAnfitrion ServiciosDelProceso() {
  // Created once and shared, so every factory receives the same two objects and the same origin
  // mark.
  static const auto uiReenviada = std::make_shared<UiReenviada>();
  static const auto relojReenviado = std::make_shared<RelojReenviado>();
  return ServiciosAnfitrion{uiReenviada, relojReenviado, &kMarca};
}

void InstalarServicios(const ServiciosAnfitrion& servicios) {
  // Runs even when the services come from this binary, so the settings store follows the current
  // installation.
  SincronizarInstalacion();
  // In the same binary the layers already hold these services; installing the forwarders would
  // point them at objects that call back into those same layers.
  if (servicios.origen == &kMarca) return;  // el mismo binario: ya son sus servicios
  if (servicios.ui) ui::EstablecerUi(servicios.ui);
  if (servicios.reloj) vb::EstablecerReloj(servicios.reloj);
}

void SincronizarInstalacion() {
  // Starts empty, so the first call with a non-empty folder resets the store once; later calls
  // reset again only when the folder text changes.
  static std::string ultima;
  std::string actual = instalacion::Carpeta();
  if (actual != ultima) {
    ReiniciarUtilidadesHost();
    ultima = actual;
  }
}

// Overwrite flag 1 replaces any earlier value; the environment is process-wide, so code in the
// library reads the same variable.
void PublicarInstalacion() { setenv("VELMORIX_HOME", instalacion::Carpeta().c_str(), 1); }

}  // namespace com
