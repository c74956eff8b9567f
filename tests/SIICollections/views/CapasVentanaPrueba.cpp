// Las pruebas de las vistas crean ventanas sin puertos: las capas de encima (carga de la rejilla y
// órdenes) se instalan una vez al arrancar el ejecutable, como hace el programa en su main.
#include "commands/CapasVentana.h"

namespace {

const bool instaladas = [] {
  ventana::InstalarCapasVentana();
  return true;
}();

}  // namespace
