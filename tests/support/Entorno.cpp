// Ayudas comunes de las pruebas.
#include "support/Entorno.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/LogControl.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/VbError.h"

namespace prueba {

CarpetaTemporal::CarpetaTemporal() {
  std::string plantilla = (std::filesystem::temp_directory_path() / "vxsii-XXXXXX").string();
  char* r = mkdtemp(plantilla.data());
  if (!r) throw std::runtime_error("no se pudo crear la carpeta temporal");
  ruta_ = r;
}

CarpetaTemporal::~CarpetaTemporal() {
  std::error_code ec;
  std::filesystem::remove_all(ruta_, ec);
}

std::string CarpetaTemporal::Unir(const std::string& relativa) const { return ruta_ + "/" + relativa; }

std::shared_ptr<ui::ScriptedUi> NuevaScriptedUi() {
  auto u = std::make_shared<ui::ScriptedUi>();
  u->alInesperado = [](const std::string& texto) { ADD_FAILURE() << texto; };
  return u;
}

void PruebaConEntorno::SetUp() {
  home_ = std::make_unique<CarpetaTemporal>();
  instalacion::Establecer(home_->Ruta());
  ReiniciarUtilidadesHost();
  reloj = std::make_shared<vb::RelojFalso>();
  vb::EstablecerReloj(reloj);
  ui = NuevaScriptedUi();
  ui::EstablecerUi(ui);
  vb::Err().Clear();
  LogControl_Reiniciar();
}

void PruebaConEntorno::TearDown() {
  EXPECT_FALSE(ui->Pendientes()) << "quedaron respuestas de la interfaz sin usar";
  ui::EstablecerUi(nullptr);
  vb::EstablecerReloj(nullptr);
  instalacion::Establecer("");
  ReiniciarUtilidadesHost();
  vb::Err().Clear();
  home_.reset();
}

std::string LeerFichero(const std::string& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void EscribirFichero(const std::string& ruta, const std::string& contenido) {
  std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
  std::ofstream f(ruta, std::ios::binary);
  f << contenido;
}

}  // namespace prueba

// Con LeakSanitizer: las cachés de fuentes de fontconfig (las crea pango al primer listado PDF)
// viven todo el proceso y no son fugas nuestras. Va aquí porque todas las pruebas enlazan este
// fichero; sin sanitizadores la función no se usa.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
