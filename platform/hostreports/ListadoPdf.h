// Listado tabular en PDF (cairo y pango): título, subtítulo y fecha arriba, cabeceras repetidas en
// cada página, columnas alineadas (importes a la derecha, en formato español), textos largos
// partidos dentro de su columna y "Página N de M" al pie. Lo usan todos los listados a fichero.
#pragma once
#include <string>

#include "ui/UiPort.h"

namespace listados {

// Escribe el listado (ya armado, ver ArmadoListado.h) como un PDF completo en "ruta": se escribe
// en un fichero aparte de la misma carpeta y se renombra al acabar, así que quien busque la ruta
// nunca ve un fichero a medias. Un fichero anterior con ese nombre se sustituye. La orientación
// es vertical si las columnas caben y apaisada si no. Devuelve el número de páginas.
// Errores: 75 si no se puede crear el fichero, 57 si falla la escritura.
int EscribirListadoPdf(const ui::Listado& listado, const std::string& ruta);

}  // namespace listados
