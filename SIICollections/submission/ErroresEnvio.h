// Tratamiento de errores de los procedimientos de este subsistema: un registro estructurado y, según
// la ejecución, una caja crítica o una línea en el registro de la ejecución desatendida; después se
// sigue con el paso siguiente (vb::PasoAPaso).
#pragma once
#include <string>

namespace envio {

struct DatosRegistroError {
  std::string evento, categoria, componente, operacion, accion;
};

// Registro JSON y, en la interactiva, caja "titulo" con número, descripción y origen separados por
// una línea en blanco; en la desatendida, la línea prefijo + TAB + número + ". " + descripción + CR LF
// en "registro". Deja el error en tratamiento limpio.
void InformarError(const DatosRegistroError& datos, int linea, const std::string& contexto, const std::string& titulo,
                   const std::string& prefijoLinea, bool registroErroresAutomatico = false, bool mostrarCaja = true);

// Texto de la caja de error: número, línea en blanco, descripción, línea en blanco, origen.
std::string TextoCajaError();

}  // namespace envio
