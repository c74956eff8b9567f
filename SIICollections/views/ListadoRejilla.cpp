// Listado de lo que muestra la rejilla principal.
#include "views/ListadoRejilla.h"

#include <vector>

#include "common/AvisoErrorComun.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "views/PasosVista.h"

namespace vistas {

ContenidoListado ContenidoDeLaRejilla(const ventana::FrmSII& v) {
  const ventana::Rejilla& g = v.FX1;
  const bool recibidas = v.Libroregistro.indice == 1;
  std::vector<int> columnas;
  // Book index 0 with tab 0 takes every column of the grid, while any other combination takes the
  // fixed list.
  if (v.Libroregistro.indice == 0 && v.pestana == 0) {
    for (int c = 0; c < g.Cols(); ++c) columnas.push_back(c);
  } else {
    columnas = {1, 3, 4, 5, 6, 7, 8};
    if (recibidas) columnas.push_back(19);
  }
  // A column past the grid's width gives an empty cell, so each line still has one value per
  // chosen column; for example, column 19 on a narrower grid comes out empty.
  auto celda = [&](int r, int c) { return c < g.Cols() ? vb::Trim(g.TextMatrix(r, c)) : std::string(); };
  vb::StringBuilder cuerpo, cabeceras;
  // Row 0 holds the headers and is left out of the body. Cells are separated by tabs, each row
  // ends with CRLF, and the headers are joined with commas.
  for (int r = 1; r < g.Rows(); ++r) {
    for (size_t i = 0; i < columnas.size(); ++i) {
      if (i > 0) cuerpo.Append("\t");
      cuerpo.Append(celda(r, columnas[i]));
    }
    cuerpo.Append("\r\n");
  }
  for (size_t i = 0; i < columnas.size(); ++i) {
    if (i > 0) cabeceras.Append(",");
    cabeceras.Append(celda(0, columnas[i]));
  }
  // The format string for received invoices has one more entry than the other, matching the extra
  // column 19.
  return {cuerpo.Text(), cabeceras.Text(), recibidas ? "0,0,5,3,3,3,0,8,0" : "0,0,5,3,3,3,0,8"};
}

void ImprimirListado(ventana::FrmSII& v) {
  // Each step reports and clears its own error. If step 10 fails, step 20 still runs with an empty
  // content.
  vb::PasoAPaso paso = PasosConAviso();
  ContenidoListado c;
  paso(10, [&] { c = ContenidoDeLaRejilla(v); });
  paso(20, [&] {
    UtilidadesHost().PrintListing(1, "Listado " + v.rotulosPestanas[static_cast<size_t>(v.pestana)], c.cuerpo,
                                  vb::FormatoFecha(vb::Date(), "dd/mm/yyyy"), c.cabeceras, c.formatos, "", "", 1, "");
  });
}

}  // namespace vistas
