// Los servicios de red de los constructores de este proceso.
#include "DLLGCol/builders/ServiciosRed.h"

namespace VxSIIGCol {

ServiciosRed& RedMensajes() {
  static ServiciosRed r;
  return r;
}

}  // namespace VxSIIGCol
