// Apertura y cierre de las tablas de datos globales del anfitrión.
#include "common/DatosGlobales.h"

#include <string>

#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

constexpr const char* kAjusteCarpeta = "GLOBAL_DIR";

bool AcabaEnBarra(const std::string& carpeta) {
  return !carpeta.empty() && (carpeta.back() == '/' || carpeta.back() == '\\');
}

void AvisarSinDatosGlobales() {
  // Se muestra también en la ejecución desatendida.
  ui::MsgBox("NO HAY DATOS GLOBALES " + vb::vbCrLf +
                 "Por favor, cree los Datos Globales en Velmorix, a través del menú Herramientas / Datos Globales",
             ui::vbCritical, "Velmorix SII");
}

// Caja del fallo al abrir una tabla: número, descripción, la carpeta, origen y el paso.
void AvisarFalloTabla(int paso) {
  const vb::ErrObjeto& e = vb::Err();
  // Fichero con nombre no válido o carpeta que no existe: se pasan por alto.
  if (e.Number == vb::errNombreFichero || e.Number == vb::errRutaNoEncontrada) return;
  if (ElPrograma().ModoAutomatico) return;
  ui::MsgBox(std::to_string(e.Number) + vb::vbCrLf + vb::vbCrLf + e.Description + vb::vbCrLf +
                 ElPrograma().CarpetaDatosGlobales + vb::vbCrLf + e.Source + "  " + std::to_string(paso),
             ui::vbCritical, "Velmorix SII");
}

}  // namespace

void AbrirDatosGlobales() {
  Programa& p = ElPrograma();
  HostUtilities& u = UtilidadesHost();
  // 1. La carpeta del ajuste general, tal como está guardada (sin añadirle barra).
  p.CarpetaDatosGlobales = u.GetSetting(kAjusteCarpeta, "", "", "");
  // 2. Sin ajuste se pide la carpeta; la elegida se guarda con barra final. Una carpeta que ya
  // acaba en barra (la raíz de un disco) vale tal cual: tomarla por una cancelación dejaba sin
  // datos globales a quien sí había elegido carpeta.
  if (vb::Trim(p.CarpetaDatosGlobales).empty()) {
    std::string elegida = u.PickFolder("Seleccione la ruta para los Datos Globales");
    if (vb::Trim(elegida).empty()) {
      AvisarSinDatosGlobales();
      p.CarpetaDatosGlobales.clear();
      u.SaveSetting(kAjusteCarpeta, "", "", "");
      return;
    }
    if (!AcabaEnBarra(elegida)) elegida += "/";
    p.CarpetaDatosGlobales = elegida;
    u.SaveSetting(kAjusteCarpeta, elegida, "", "");
  }
  // 3. Las tablas, en este orden; un fallo no impide abrir las siguientes.
  vb::PasoAPaso paso(AvisarFalloTabla);
  std::string directorio;
  paso(30, [&] { directorio = u.GetSetting("directory", "", "", ""); });
  const std::string& carpeta = p.CarpetaDatosGlobales;
  auto abrir = [&](int numero, hosttable::HostTable& tabla, const char* fichero, const std::string& auxiliar) {
    paso(numero, [&] {
      tabla.Open(carpeta + fichero, auxiliar);
      tabla.MoveFirst();  // una tabla que no se pudo abrir da aquí su error
    });
  };
  abrir(31, p.FicheroDatosGlobales, "DATGL00.vxd", directorio);
  abrir(32, p.FicheroDatosGlobales2, "DATGL00.vxd", directorio);
  abrir(33, p.FicheroDatCg, "DatCg00.vxd", "");
  abrir(34, p.FicheroModelos, "Model00.vxd", "");
  abrir(35, p.FicheroInmuebles, "Inmue00.vxd", "");
}

void CerrarDatosGlobales() {
  Programa& p = ElPrograma();
  p.FicheroDatosGlobales.Close();
  p.FicheroDatosGlobales2.Close();
  p.FicheroDatCg.Close();
  p.FicheroModelos.Close();
  p.FicheroInmuebles.Close();
}
