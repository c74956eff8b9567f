// El único estado de proceso de la librería.
#include "DLLGCol/EstadoLibreria.h"

#include "vb/Collection.h"

namespace VxSIIGCol {

EstadoLibreria& Estado() {
  static EstadoLibreria e;
  return e;
}

void ReiniciarEstado() { Estado() = EstadoLibreria{}; }

}  // namespace VxSIIGCol
