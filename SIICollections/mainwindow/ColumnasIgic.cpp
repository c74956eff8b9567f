// Columnas de IGIC de la rejilla de trabajo (ver ColumnasIgic.h).
#include "mainwindow/ColumnasIgic.h"

namespace ventana {

void ColumnasIgic(Rejilla& r) {
  using A = Alineacion;
  struct Columna {
    const char* cabecera;
    Alineacion alineacion;
  };
  static constexpr Columna kCola[8] = {{"Ejer. Deduccion", A::Centro}, {"Per. Deduccion", A::Centro},
                                       {"Cuota aiem", A::Izquierda},     {"Imp CAC", A::Izquierda},
                                       {"Imp Ex CAC", A::Izquierda},     {"Imp Reg Sus", A::Izquierda},
                                       {"Cuota IIEE", A::Izquierda},     {"Asiento", A::Izquierda}};
  // Widening to 44 columns comes first, so columns 36 to 43 exist before their headers and
  // alignments are written.
  r.Cols(kColumnasTrabajoIgic);
  for (int i = 0; i < 8; ++i) {
    // Entry i goes to column 36 + i, so the last one, "Asiento", lands on 43, the column
    // ColumnaAsiento gives for 44 or more columns.
    r.TextMatrix(0, 36 + i, kCola[i].cabecera);
    r.ColAlignment(36 + i, kCola[i].alineacion);
  }
}

}  // namespace ventana
