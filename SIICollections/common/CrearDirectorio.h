// La creación de carpetas está en shared/, debajo de la librería y del programa.
#pragma once
#include "shared/CrearDirectorio.h"
