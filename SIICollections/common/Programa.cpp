// El único estado de programa.
#include "common/Programa.h"

Programa& ElPrograma() {
  static Programa p;
  return p;
}

void ReiniciarPrograma() { ElPrograma() = Programa{}; }
