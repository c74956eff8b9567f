// Listado como fichero de texto de columnas fijas: la salida alternativa a la pantalla que se
// abre con el programa del escritorio.
#pragma once
#include <string>

#include "ui/UiPort.h"

namespace listados {

// Título, subtítulo y fecha; cabeceras subrayadas; una línea por fila con las columnas al ancho
// de su contenido más largo (nunca menos que el pedido), importes a la derecha, dos blancos entre
// columnas. Líneas terminadas en LF.
std::string ListadoComoTexto(const ui::Listado& listado);
// Escribe el texto en "ruta" de una vez (ver FicheroAtomico).
void EscribirListadoTexto(const ui::Listado& listado, const std::string& ruta);

}  // namespace listados
