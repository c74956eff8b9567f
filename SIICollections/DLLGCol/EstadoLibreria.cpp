// El único estado de proceso de la librería.
#include "DLLGCol/EstadoLibreria.h"

#include "shared/LogControl.h"
#include "vb/Collection.h"

namespace VxSIIGCol {

EstadoLibreria& Estado() {
  static EstadoLibreria e;
  return e;
}

void ReiniciarEstado() {
  Estado() = EstadoLibreria{};
  LogControl_Reiniciar();
}

vb::Collection& ColeccionConciliacion() {
  auto& c = Estado().ColeccionConciliacion;
  if (!c) c = vb::NuevaColeccion();
  return *c;
}

}  // namespace VxSIIGCol
