// Listado de lo que muestra la rejilla principal: cuerpo separado por tabuladores y cabeceras de la
// fila 0, entregados al listado del anfitrión. No lee tablas ni guarda nada.
#pragma once
#include <string>

namespace ventana {
class FrmSII;
}

namespace vistas {

struct ContenidoListado {
  std::string cuerpo, cabeceras, formatos;
};
// Emitidas en "Pendientes": todas las columnas; si no, 1 y 3 a 8 (y 19 en recibidas).
ContenidoListado ContenidoDeLaRejilla(const ventana::FrmSII& v);
void ImprimirListado(ventana::FrmSII& v);

}  // namespace vistas
