// Tablas de miembros de los cobros del criterio de caja.
#include "DLLGCol/builders/SiiCobrosCriterioCaja.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleCobrosCriterioCaja, kLibreria, VXSII_CAMPOS_DetalleCobrosCriterioCaja)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiCobrosCriterioCaja)

}  // namespace VxSIIGCol
