// Detalles de una fila y retirada de las filas en error.
#include "views/DetallesFila.h"

#include "common/AvisoErrorComun.h"
#include "common/MedidorProgreso.h"
#include "mainwindow/FrmSII.h"
#include "ui/Formularios.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace vistas {

// Builds a dialog for the selected row with one field per non-empty cell, labelled with that
// column's row-0 header in upper case and passing the cell's length; empty cells are skipped, so
// only columns with a value appear.
void VerDetallesFila(ventana::FrmSII& v) {
  const ventana::Rejilla& g = v.FX1;
  ui::FormularioEdicion f;
  f.SetTitle("Detalles de " + v.Libroregistro.texto);
  const int fila = g.RowSel;
  for (int c = 0; c < g.Cols(); ++c) {
    const std::string& celda = g.TextMatrix(fila, c);
    if (celda.empty()) continue;
    f.AddFieldEx(vb::UCase(g.TextMatrix(0, c)), 10, static_cast<int>(vb::Len(celda)), celda, true, 0, "", 0, 0);
  }
  f.Show();
}

// Any failure inside a step is counted, shown with the common services box and cleared from Err,
// and the walk then goes on; once 100 failures have been counted the loop stops.
void QuitarFilasError(ventana::FrmSII& v) {
  ventana::Rejilla& g = v.FX1;
  int errores = 0;
  vb::PasoAPaso paso([&](int) {
    ++errores;
    AvisarErrorServicioComun();
    vb::Err().Clear();
  });
  auto enError = [&](int r) { return g.TextMatrix(r, kColumnaEstadoFila) == "ERROR"; };
  int n = g.Rows();
  const int fin = n - 1;
  // fin is taken from the starting row count, but removals shrink the grid; the check against the
  // live Rows() below ends the walk once the remaining rows run out.
  for (int i = 1; i <= fin && errores < 100; ++i) {
    if (g.Rows() < 2) break;
    // With only the header and one data row left, that last row is dropped by setting Rows to 1
    // instead of calling RemoveItem, and the walk ends.
    if (g.Rows() == 2) {
      paso(10, [&] {
        if (enError(1)) g.Rows(1);
      });
      break;
    }
    if (i >= g.Rows()) break;  // ya se miraron todas las que quedan
    paso(20, [&] {
      if (enError(i)) {
        g.RemoveItem(i);
        // After a removal the next row moves up into position i, so i is stepped back to check it.
        // For example, if row 2 of five is in error and is removed, the old row 3 is checked next
        // as row 2.
        --i;
        --n;
      }
    });
    GaugeBas_Dibujar(i, n);
  }
}

}  // namespace vistas
