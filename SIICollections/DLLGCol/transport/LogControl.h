// El registro de errores estructurados está en shared/, debajo de la librería y del programa.
#pragma once
#include "shared/LogControl.h"
