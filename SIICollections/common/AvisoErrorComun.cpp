// Caja de error de los servicios comunes.
#include "common/AvisoErrorComun.h"

#include <string>

#include "common/Programa.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

void AvisarErrorServicioComun() {
  // An unattended run returns before reading Err, so the pending error stays exactly as the caller
  // left it.
  if (ElPrograma().ModoAutomatico) return;
  // Only read here: nothing in this function clears the error.
  const vb::ErrObjeto& e = vb::Err();
  const std::string dosSaltos = vb::vbCrLf + vb::vbCrLf;
  ui::MsgBox(std::to_string(e.Number) + dosSaltos + e.Description + dosSaltos + e.Source, ui::vbCritical,
             "Velmorix SII");
}
