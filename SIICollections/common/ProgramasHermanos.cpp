// Programas hermanos del paquete (ver ProgramasHermanos.h).
#include "common/ProgramasHermanos.h"

#include <filesystem>

#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"

namespace ventana {

namespace fs = std::filesystem;

namespace {
// True only for a non-empty path that names an existing regular file; filesystem errors go into
// the error_code and give false, so the check never throws.
bool EsFichero(const std::string& ruta) {
  std::error_code ec;
  return !ruta.empty() && fs::is_regular_file(ruta, ec);
}
}  // namespace

std::string RutaProgramaHermano(const std::string& nombre) {
  HostUtilities& u = UtilidadesHost();
  const std::string ajustada = vb::Trim(u.GetSetting(nombre, kSeccionProgramas, "", "SII"));
  // A non-empty setting decides alone: if it names no file the result is "" and the installation
  // folder is never searched.
  if (!ajustada.empty()) return EsFichero(ajustada) ? ajustada : std::string();
  const std::string carpeta = u.GetSetting("directory", "", "", "");
  if (carpeta.empty()) return {};
  // The ".exe" name is tried before the bare name, so when both exist the ".exe" one is returned.
  for (const std::string& r : {carpeta + nombre + ".exe", carpeta + nombre})
    if (EsFichero(r)) return r;
  return {};
}

bool LanzarProgramaHermano(const std::string& nombre, const std::string& descripcion,
                           const std::vector<std::string>& argumentos) {
  const std::string ruta = RutaProgramaHermano(nombre);
  std::string aviso;
  if (ruta.empty())
    aviso = "No se encuentra " + descripcion + " (" + nombre + ") en la carpeta de instalación de Velmorix. Indique su "
            "ruta en el ajuste \"" + nombre + "\" de la sección \"" + kSeccionProgramas + "\".";
  else if (!ui::Ui().IniciarPrograma(ruta, argumentos))
    aviso = "No se ha podido iniciar " + descripcion + " (" + ruta + ").";
  // An empty warning means the program was found and started.
  if (aviso.empty()) return true;
  // Unattended runs append a tab-separated line to RegistroEjecucion instead of showing a box.
  if (ElPrograma().ModoAutomatico) ElPrograma().RegistroEjecucion.Append("Formulario Principal\t" + aviso + "\r\n");
  else ui::MsgBox(aviso, ui::vbExclamation, "Velmorix SII");
  return false;
}

}  // namespace ventana
