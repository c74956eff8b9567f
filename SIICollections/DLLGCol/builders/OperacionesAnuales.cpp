// Tablas de miembros de las operaciones anuales.
#include "DLLGCol/builders/OperacionesAnuales.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleOpMetalicoAnual, kLibreria, VXSII_CAMPOS_DetalleOpMetalicoAnual)
VB_DEFINIR_REGISTRO(DetalleOpSeguroAnual, kLibreria, VXSII_CAMPOS_DetalleOpSeguroAnual)
VB_DEFINIR_REGISTRO(DetalleOpAgenciasViajeAnual, kLibreria, VXSII_CAMPOS_DetalleOpAgenciasViajeAnual)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiOpMetalicoAnual)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiOpSeguroAnual)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiOpAgenciasViajeAnual)

}  // namespace VxSIIGCol
