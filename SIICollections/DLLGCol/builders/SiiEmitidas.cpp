// Tablas de miembros del libro de facturas emitidas.
#include "DLLGCol/builders/SiiEmitidas.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetallesEmitidas, kLibreria, VXSII_CAMPOS_DetallesEmitidas)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiEmitidas)

}  // namespace VxSIIGCol
