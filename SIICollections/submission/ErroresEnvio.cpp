// Tratamiento de errores de los procedimientos del envío y de las respuestas.
#include "submission/ErroresEnvio.h"

#include "shared/LogControl.h"
#include "common/Programa.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/VbError.h"

namespace envio {

// Builds the error box text from the current error: its number, description and source, separated
// by blank lines.
std::string TextoCajaError() {
  const auto& e = vb::Err();
  return std::to_string(e.Number) + "\r\n\r\n" + e.Description + "\r\n\r\n" + e.Source;
}

// Logs the error first, then shows a box (interactive) or appends a line to a log (automatic
// mode); the current error is always cleared at the end, so callers continue with it empty.
void InformarError(const DatosRegistroError& d, int linea, const std::string& contexto, const std::string& titulo,
                   const std::string& prefijoLinea, bool registroErroresAutomatico, bool mostrarCaja) {
  LogControl_RegistrarError(d.evento, d.categoria, d.componente, d.operacion, d.accion, linea, contexto);
  if (!ElPrograma().ModoAutomatico) {
    if (mostrarCaja) ui::MsgBox(TextoCajaError(), ui::vbOKOnly + ui::vbCritical, titulo);
  } else {
    // In automatic mode the flag picks the automatic errors log or the execution log; each entry
    // is one line: prefix, tab, number, description.
    auto& destino = registroErroresAutomatico ? ElPrograma().RegistroErroresAutomatico : ElPrograma().RegistroEjecucion;
    destino.Append(prefijoLinea + "\t" + std::to_string(vb::Err().Number) + ". " + vb::Err().Description + "\r\n");
  }
  vb::Err().Clear();
}

}  // namespace envio
