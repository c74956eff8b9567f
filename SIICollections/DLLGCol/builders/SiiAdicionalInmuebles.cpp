// Tablas de miembros de los inmuebles adicionales.
#include "DLLGCol/builders/SiiAdicionalInmuebles.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleAdicionalInmuebles, kLibreria, VXSII_CAMPOS_DetalleAdicionalInmuebles)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiAdicionalInmuebles)

}  // namespace VxSIIGCol
