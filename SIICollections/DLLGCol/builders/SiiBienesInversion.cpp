// Tablas de miembros del libro de bienes de inversión.
#include "DLLGCol/builders/SiiBienesInversion.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleBienesInversion, kLibreria, VXSII_CAMPOS_DetalleBienesInversion)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO_CON_PAISES(SiiBienesInversion)

}  // namespace VxSIIGCol
