// Listado en texto de columnas fijas.
#include "hostreports/ListadoTexto.h"

#include <algorithm>

#include "files/FicheroAtomico.h"
#include "hostreports/ArmadoListado.h"
#include "vb/Texto.h"

namespace listados {

namespace {

// Flattens a cell to one line so it cannot break the fixed columns: each CRLF pair first becomes
// one blank, so "a\r\nb" gives "a b" and not "a  b", then any other LF, CR or tab becomes a blank.
std::string UnaLinea(const std::string& celda) {
  std::string r = vb::Replace(celda, "\r\n", " ");
  for (char& c : r)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return r;
}

// Pads with blanks on the left for right-aligned columns and on the right otherwise; a cell
// already as wide or wider comes back whole and is never cut. For example "12,5" at width 6,
// right-aligned, gives "  12,5".
std::string Ajustar(const std::string& celda, int ancho, bool derecha) {
  long falta = ancho - vb::Len(celda);
  if (falta <= 0) return celda;
  return derecha ? vb::Space(falta) + celda : celda + vb::Space(falta);
}

// The column count comes from anchos: a short row gets blank cells, and extra cells are dropped.
// formatos is indexed for every column, so it needs at least as many entries as anchos. RTrim
// removes the padding left after the last column.
std::string Linea(const std::vector<std::string>& celdas, const std::vector<int>& anchos, const std::vector<int>& formatos) {
  std::string r;
  for (size_t c = 0; c < anchos.size(); ++c) {
    if (c > 0) r += "  ";
    r += Ajustar(c < celdas.size() ? UnaLinea(celdas[c]) : std::string(), anchos[c], AlineadaALaDerecha(formatos[c]));
  }
  return vb::RTrim(r);
}

}  // namespace

std::string ListadoComoTexto(const ui::Listado& l) {
  // The widths start from AnchosColumnas and only grow, to the longest flattened header or cell,
  // so a column is never narrower than requested.
  std::vector<int> anchos = AnchosColumnas(l, 0);
  for (size_t c = 0; c < anchos.size(); ++c) {
    if (c < l.cabeceras.size()) anchos[c] = std::max<int>(anchos[c], vb::Len(UnaLinea(l.cabeceras[c])));
    for (auto& f : l.filas)
      if (c < f.size()) anchos[c] = std::max<int>(anchos[c], vb::Len(UnaLinea(f[c])));
  }
  std::string r = l.titulo + "\n";
  if (!l.subtitulo.empty()) r += l.subtitulo + "\n";
  if (!l.fecha.empty()) r += l.fecha + "\n";
  r += "\n";
  // If every header is empty, both the header line and its underline are left out.
  bool hayCabeceras = std::any_of(l.cabeceras.begin(), l.cabeceras.end(), [](const std::string& c) { return !c.empty(); });
  if (hayCabeceras) {
    r += Linea(l.cabeceras, anchos, l.formatos) + "\n";
    std::vector<std::string> rayas;
    // The underline is a run of '-' as wide as each column. It goes through Linea, so it gets the
    // same two-blank separators as the rows.
    for (int a : anchos) rayas.push_back(vb::Cadena(a, U'-'));
    r += Linea(rayas, anchos, l.formatos) + "\n";
  }
  for (auto& f : l.filas) r += Linea(f, anchos, l.formatos) + "\n";
  return r;
}

void EscribirListadoTexto(const ui::Listado& listado, const std::string& ruta) {
  // The whole text is built before the file is touched. Confirmar runs only after Escribir
  // returns.
  rutas::FicheroAtomico fichero(ruta);
  fichero.Escribir(ListadoComoTexto(listado));
  fichero.Confirmar();
}

}  // namespace listados
