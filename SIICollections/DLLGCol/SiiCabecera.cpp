// Tabla de miembros de la cabecera.
#include "DLLGCol/SiiCabecera.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(SiiCabecera, kLibreria, VXSII_CAMPOS_SiiCabecera)

}  // namespace VxSIIGCol
