// Utilidades del anfitrión: ajustes, carpetas de la instalación, rutas y redondeo. PrintListing
// está con los listados (hostreports/HostReports.cpp): sólo quien lista enlaza sus librerías.
#include "hostutilities/HostUtilities.h"

#include "files/Rutas.h"
#include "host/Instalacion.h"
#include "hostutilities/AlmacenAjustes.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

// Defined here, where AlmacenAjustes is complete, so the header's unique_ptr to an incomplete type
// can be destroyed.
HostUtilities::HostUtilities() = default;
HostUtilities::~HostUtilities() = default;

std::string HostUtilities::GetSetting(const std::string& clave, const std::string& seccion, const std::string& defecto,
                                      const std::string& programa) {
  // The store is created on first use, with the settings.db path resolved at that moment. A later
  // change of installation is only picked up after ReiniciarUtilidadesHost.
  if (!ajustes_) ajustes_ = std::make_unique<AlmacenAjustes>(instalacion::Ruta("settings.db"));
  auto v = ajustes_->Leer(programa, seccion, clave);
  // A stored empty string is returned as is; defecto is used only when no row matches.
  return v ? *v : defecto;
}

void HostUtilities::SaveSetting(const std::string& clave, const std::string& valor, const std::string& seccion,
                                const std::string& programa) {
  if (!ajustes_) ajustes_ = std::make_unique<AlmacenAjustes>(instalacion::Ruta("settings.db"));
  ajustes_->Grabar(programa, seccion, clave, valor);
}

// The argument is ignored; the folder always comes from the current installation.
std::string HostUtilities::DataFolder(const std::string&) { return rutas::ConBarraFinal(instalacion::Ruta("datos")); }

std::string HostUtilities::CommonFolder(const std::string&) { return rutas::ConBarraFinal(instalacion::Ruta("comun")); }

// Only 38 and 43 are mapped. Any other number returns the installation folder itself, and the
// second argument is never read.
std::string HostUtilities::SpecialFolder(int numero, int) {
  switch (numero) {
    case 38: return instalacion::Ruta("programas");
    case 43: return instalacion::Ruta("comunes");
    default: return instalacion::Carpeta();
  }
}

std::string HostUtilities::WorkFilePath(const std::string& nombre) {
  std::string carpeta = instalacion::Ruta("work");
  // An empty name returns the work folder alone, with no separator appended.
  if (nombre.empty()) return carpeta;
  return rutas::Unir(carpeta, nombre);
}

void HostUtilities::SplitPath(const std::string& ruta, std::string& carpeta, std::string& nombre, std::string& extension,
                              std::string& libre) {
  carpeta = rutas::Carpeta(ruta);
  nombre = rutas::NombreSinExtension(ruta);
  extension = rutas::Extension(ruta);
  // libre is always returned empty.
  libre.clear();
}

double HostUtilities::Round(double valor, int decimales) { return vb::Round(valor, decimales); }


std::string HostUtilities::PromptValue(const std::string& etiqueta, int tipo, int largoMaximo, const std::string& defecto,
                                       const std::string& extra, int bandera) {
  std::string valor = ui::Ui().PromptValue(etiqueta, tipo, largoMaximo, defecto, extra, bandera);
  // Trims the dialog's answer to largoMaximo characters, e.g. "abcdefg" with a limit of 5 becomes
  // "abcde". A limit of 0 or less leaves it untouched.
  if (largoMaximo > 0 && vb::Len(valor) > largoMaximo) valor = vb::Left(valor, largoMaximo);
  return valor;
}

std::string HostUtilities::PickFolder(const std::string& titulo) { return ui::Ui().PickFolder(titulo); }

std::string HostUtilities::PickDate(const std::string& inicial) {
  std::string elegida = ui::Ui().PickDate(inicial);
  // Las cajas de fecha tienen 8 caracteres: el selector puede devolver otra forma de fecha.
  if (auto f = vb::TextoAFecha(elegida)) return vb::FormatoFecha(*f, "dd/mm/yy");
  // Text that vb::TextoAFecha cannot parse, including the empty result of a cancel, is passed
  // through unchanged.
  return elegida;
}

std::string HostUtilities::PickRecord(const std::string& tabla, const std::string& carpetaDatos, const std::string& empresa,
                                      int campoCodigo, int campoNombre, const std::string& inicial, int bandera) {
  return ui::Ui().PickRecord(tabla, carpetaDatos, empresa, campoCodigo, campoNombre, inicial, bandera);
}

void HostUtilities::FilterKey(CajaConMascara& caja, int largo, int tipo, int& codigoTecla) {
  FiltrarTecla(caja, largo, tipo, codigoTecla);
}

static std::unique_ptr<HostUtilities>& Instancia() {
  // A function-local static avoids depending on the initialization order of other globals.
  static std::unique_ptr<HostUtilities> u;
  return u;
}

HostUtilities& UtilidadesHost() {
  if (!Instancia()) Instancia() = std::make_unique<HostUtilities>();
  return *Instancia();
}

// Destroys the instance and its open settings store. References obtained earlier from
// UtilidadesHost must not be used afterwards.
void ReiniciarUtilidadesHost() { Instancia().reset(); }
