// Informe de incidencias de la importación de emitidas: en pantalla (listado del anfitrión) en
// una ejecución interactiva o, en la desatendida, como PDF del que se archiva una copia fechada en
// la carpeta de informes SII para adjuntarla al correo del informe.
#pragma once
#include "issued/IncidenciasEmitidas.h"

// Las tres líneas de leyenda de los informes de incidencias (en la columna del mensaje) y la
// línea en blanco que las sigue; la usan también las recibidas.
std::string LeyendaIncidencias();

// Cuerpo del listado: leyenda, línea en blanco, lectura del libro, graves, "_" y errores, "_" y
// avisos (las listas vacías no se ponen).
std::string CuerpoIncidenciasEmitidas(const ListasIncidencias& listas);

void InformeIncidenciasEmitidas(const ListasIncidencias& listas);
