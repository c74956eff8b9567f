// Ayudas comunes de las pruebas.
#include "support/Entorno.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DLLGCol/transport/LogControl.h"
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

vb::Fecha FechaDeInstante(std::time_t instante) {
  struct tm t {};
  localtime_r(&instante, &t);
  return vb::Fecha::Desde(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

std::time_t InstanteLocal(vb::Fecha f) {
  struct tm t {};
  t.tm_year = f.Anio() - 1900;
  t.tm_mon = f.Mes() - 1;
  t.tm_mday = f.Dia();
  t.tm_hour = f.Hora();
  t.tm_min = f.Minuto();
  t.tm_sec = f.Segundo();
  t.tm_isdst = -1;
  return mktime(&t);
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
