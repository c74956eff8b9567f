// Tablas de miembros del libro de facturas recibidas.
#include "DLLGCol/builders/SiiRecibidas.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleRecibidas, kLibreria, VXSII_CAMPOS_DetalleRecibidas)
VB_DEFINIR_REGISTRO(DetalleIva, kLibreria, VXSII_CAMPOS_DetalleIva)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiRecibidas)

}  // namespace VxSIIGCol
