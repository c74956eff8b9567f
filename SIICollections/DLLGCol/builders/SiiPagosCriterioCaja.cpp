// Tablas de miembros de los pagos del criterio de caja.
#include "DLLGCol/builders/SiiPagosCriterioCaja.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetallePagosCriterioCaja, kLibreria, VXSII_CAMPOS_DetallePagosCriterioCaja)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiPagosCriterioCaja)

}  // namespace VxSIIGCol
