// Carpetas de los meses de la carpeta de trabajo SII.
#include "common/CarpetasSII.h"

#include "common/Configuracion.h"
#include "shared/CrearDirectorio.h"
#include "files/Rutas.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

std::string CarpetaTrabajoSII() {
  return LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder("") + "SII/", "SII", "1");
}

void CrearCarpetasSII(const std::string& anio) {
  // 1. La carpeta de trabajo (acaba en barra).
  const std::string carpeta = CarpetaTrabajoSII();
  auto mes = [&](int m) { return carpeta + anio + "/" + vb::FormatoNumero(m, "00"); };
  // 2. Las doce carpetas, con las que falten por encima.
  for (int m = 1; m <= 12; ++m) CrearDirectorio(mes(m));
  // 3. Un aviso por cada mes que no se pudo crear (sin título propio: el del programa).
  for (int m = 1; m <= 12; ++m) {
    if (!rutas::Existe(mes(m))) {
      ui::MsgBox("No se han podido crear las carpetas de datos en " + carpeta + "." + vb::vbCrLf +
                     "Por favor contacte con servicio técnico",
                 ui::vbExclamation, "");
    }
  }
}
