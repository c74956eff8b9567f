// Búsqueda de una clave de tipo impositivo en las listas de las tablas de reglas de emitidas:
// las reglas se escriben como filas de datos y cada fila nombra sus claves en una lista.
#pragma once
#include <initializer_list>
#include <string_view>

namespace emitidas {

using ListaClaves = std::initializer_list<std::string_view>;

// La clave es, exactamente, una de las de la lista.
inline bool EnClaves(std::string_view clave, ListaClaves lista) {
  for (std::string_view k : lista)
    if (k == clave) return true;
  return false;
}

}  // namespace emitidas
