// Tablas de miembros del libro de operaciones intracomunitarias.
#include "DLLGCol/builders/SiiDetOperacionesIntra.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleDetIntrac, kLibreria, VXSII_CAMPOS_DetalleDetIntrac)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO_CON_PAISES(SiiDetOperacionesIntra)

}  // namespace VxSIIGCol
