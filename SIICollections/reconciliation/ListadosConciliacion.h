// Listados de la conciliación: las dos listas de diferencias de la última conciliación, primero
// la de los documentos del libro y después la de los de la Agencia, por el camino de listados
// del anfitrión (el visor o, con la salida 99, un PDF).
#pragma once
#include <string>
#include <vector>

#include "reconciliation/IncidenciasConciliacion.h"

namespace conciliacion {

// Cuerpo de un listado: por fila, su número (posición en la lista) y sus primeras "celdas" celdas
// visibles separadas por TAB, y CR LF. La columna oculta IDSSI no se imprime.
std::string CuerpoListado(const ListaIncidencias& lista, size_t celdas);

// Los dos listados, también con listas vacías (sólo cabeceras). Devuelve las rutas que da el
// camino de listados (vacías en pantalla).
std::vector<std::string> ImprimirResultado(const ListaIncidencias& libro, const ListaIncidencias& agencia,
                                           int salida = 1);

}  // namespace conciliacion
