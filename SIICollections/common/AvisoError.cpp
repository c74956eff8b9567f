// Caja de error de los manejadores de los servicios comunes.
#include "common/AvisoError.h"

#include "common/Programa.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

std::string TextoErrorComun() {
  const auto& e = vb::Err();
  return std::to_string(e.Number) + vb::vbCrLf + vb::vbCrLf + e.Description + vb::vbCrLf + vb::vbCrLf + e.Source;
}

void AvisarErrorComun(const std::string& titulo) {
  if (ElPrograma().ModoAutomatico) return;
  ui::MsgBox(TextoErrorComun(), ui::vbCritical, titulo);
}
