// Registro de la librería en el almacén de ajustes del anfitrión.
#include "common/RegistroLibreria.h"

#include "com/LibreriaCargada.h"
#include "common/Configuracion.h"
#include "files/Rutas.h"
#include "hostutilities/HostUtilities.h"

namespace {
const char* const kClaveRegistrada = "DLLCOL1.43";
const char* const kSeccion = "DLL";
const char* const kPrograma = "SII";
}  // namespace

std::string DirectorioPrograma() {
  auto& u = UtilidadesHost();
  return u.GetSetting("Directory", "", u.SpecialFolder(38, 0) + "/Velmorix/", "");
}

std::string FicheroLibreria(const std::string& nombre) {
  return UtilidadesHost().SpecialFolder(43, 0) + "/Velmorix/lib" + nombre + ".so";
}

int16_t RegistrarDLL(const std::string& nombre) {
  // 1. Ya registrada en esta instalación.
  if (LeerConfiguracion(kClaveRegistrada, kSeccion, "", kPrograma) == "1") return 0;
  // 2. Sin fichero no hay nada que registrar; se intentará en el próximo arranque.
  const std::string fichero = rutas::Resolver(FicheroLibreria(nombre));
  if (!rutas::EsFichero(fichero)) return 0;
  // 3. La herramienta de registro es la propia librería: se carga y se llama a su DllRegisterServer.
  // 4. Sólo un registro que la librería acepta se recuerda; si no, se vuelve a intentar en el
  //    próximo arranque (el ajuste escrito tras un fallo dejaría la librería sin registrar para siempre).
  com::LibreriaCargada* libreria = com::LibreriaCargada::Cargar(fichero);
  if (!libreria || libreria->DllRegisterServer() != com::S_OK) return 0;
  // 5. Se recuerda.
  GrabarConfiguracion(kClaveRegistrada, "1", kSeccion, kPrograma, "", "1");
  return 0;
}
