// Las clases públicas de VxSIIGCol con sus identidades fijas (no cambian de una versión a otra) y
// el servidor que las registra y las crea.
#pragma once
#include "com/Servidor.h"

namespace VxSIIGCol {

com::Servidor& ServidorLibreria();

}  // namespace VxSIIGCol
