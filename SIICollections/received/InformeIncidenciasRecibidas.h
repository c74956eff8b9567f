// Fin de la lectura de recibidas: las facturas repetidas en la rejilla (pintadas de rojo) y el
// informe de incidencias, en pantalla en una ejecución interactiva o, en la desatendida, como PDF
// con una copia fechada que adjunta el correo del informe.
#pragma once
#include <string>

#include "received/LineaRecibida.h"

namespace recibidas {

// Filas cuyo NIF, fecha y número (columnas 1, 2 y 8) ya tiene una fila anterior: una línea de
// informe terminada en "|" por cada una, y sus celdas de la columna 1 a la última en rojo.
std::string ComprobarFacturasDuplicadas(ventana::Rejilla& FX1);

// Cuerpo del informe: leyenda, línea en blanco y las listas no vacías (graves, errores, avisos),
// cada una tras "_".
std::string CuerpoIncidenciasRecibidas(const ListasRecibidas& listas);

// Tras el recorrido: las repetidas a la lista de graves y, si alguna lista tiene texto, el
// informe (en pantalla o, en desatendido, el PDF). Son los dos pasos siguientes, uno tras otro.
void PresentarIncidenciasRecibidas(ventana::Rejilla& FX1, ListasRecibidas& listas, bool ejercicioAnterior);
// Las repetidas, con cada "|" como salto de línea, al final de la lista de graves.
void AnotarFacturasDuplicadas(ventana::Rejilla& FX1, ListasRecibidas& listas);
// Sin texto (sin blancos) en ninguna lista no hay informe; si no, en pantalla o el PDF.
void PresentarInformeRecibidas(const ListasRecibidas& listas, bool ejercicioAnterior);

// PDF "Incidencias Recibidas" y su copia fechada en la carpeta de informes SII, que queda como
// adjunto del correo (la del ejercicio anterior, con su propio nombre y adjunto).
void InformeIncidenciasRecibidas(const std::string& cuerpo, bool ejercicioAnterior = false);

// Al empezar una carga del libro: ningún informe de una carga anterior se adjunta al correo.
void OlvidarInformesRecibidas();

}  // namespace recibidas
