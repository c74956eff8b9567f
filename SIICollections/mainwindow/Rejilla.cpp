// Modelo de la rejilla de documentos (ver Rejilla.h).
#include "mainwindow/Rejilla.h"

#include <algorithm>

#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace ventana {

namespace {
// Returned by reference for cells that were never written, so it must outlive every call.
const std::string kVacio;
constexpr int kAnchoPorDefecto = 960;  // twips, como una columna nueva de la rejilla del anfitrión
}  // namespace

// Forma only changes when the count does. Row and RowSel are clamped to the new last row, or to 0
// when n is 0. Example: Rows(3) with Row 5 leaves Row 2.
void Rejilla::Rows(int n) {
  if (n < 0) vb::Raise(30009, "Número de filas no válido");
  if (static_cast<size_t>(n) != filas_.size()) ++forma_;
  filas_.resize(static_cast<size_t>(n));
  if (Row >= n) Row = std::max(0, n - 1);
  if (RowSel >= n) RowSel = std::max(0, n - 1);
  ++version_;
}

// New columns get 960 twips and no fixed alignment. Rows wider than n are trimmed. Shorter rows
// stay short until Escribir widens them.
void Rejilla::Cols(int n) {
  if (n < 1) vb::Raise(30010, "Número de columnas no válido");
  if (n != cols_) ++forma_;
  cols_ = n;
  anchos_.resize(static_cast<size_t>(n), kAnchoPorDefecto);
  alineaciones_.resize(static_cast<size_t>(n), Alineacion::SinFijar);
  for (Fila& f : filas_)
    if (f.celdas.size() > static_cast<size_t>(n)) f.celdas.resize(static_cast<size_t>(n));
  if (Col >= n) Col = n - 1;
  if (ColSel >= n) ColSel = n - 1;
  ++version_;
}

void Rejilla::Comprobar(int fila, int col) const {
  if (fila < 0 || fila >= Rows() || col < 0 || col >= cols_) vb::Raise(381, "Índice de la matriz de la rejilla no válido");
}

// Every write widens the row to the full column count first, so the returned reference is valid
// for any checked column.
Rejilla::Celda& Rejilla::Escribir(int fila, int col) {
  Comprobar(fila, col);
  std::vector<Celda>& f = filas_[static_cast<size_t>(fila)].celdas;
  if (f.size() < static_cast<size_t>(cols_)) f.resize(static_cast<size_t>(cols_));
  ++version_;
  return f[static_cast<size_t>(col)];
}

// A row shorter than col reads as empty text, so rows that were never written need no storage.
const std::string& Rejilla::TextMatrix(int fila, int col) const {
  Comprobar(fila, col);
  const std::vector<Celda>& f = filas_[static_cast<size_t>(fila)].celdas;
  return static_cast<size_t>(col) < f.size() ? f[static_cast<size_t>(col)].texto : kVacio;
}

void Rejilla::TextMatrix(int fila, int col, std::string texto) { Escribir(fila, col).texto = std::move(texto); }

uint32_t Rejilla::CellBackColor(int fila, int col) const {
  Comprobar(fila, col);
  const std::vector<Celda>& f = filas_[static_cast<size_t>(fila)].celdas;
  return static_cast<size_t>(col) < f.size() ? f[static_cast<size_t>(col)].color : 0;
}

void Rejilla::CellBackColor(int fila, int col, uint32_t color) { Escribir(fila, col).color = color; }

const std::string& Rejilla::RowData(int fila) const {
  Comprobar(fila, 0);
  return filas_[static_cast<size_t>(fila)].dato;
}

void Rejilla::RowData(int fila, std::string dato) {
  Comprobar(fila, 0);
  filas_[static_cast<size_t>(fila)].dato = std::move(dato);
}

int Rejilla::ColWidth(int col) const {
  Comprobar(0, col);
  return anchos_[static_cast<size_t>(col)];
}

void Rejilla::ColWidth(int col, int twips) {
  Comprobar(0, col);
  anchos_[static_cast<size_t>(col)] = std::max(0, twips);
  ++version_;
}

Alineacion Rejilla::ColAlignment(int col) const {
  Comprobar(0, col);
  return alineaciones_[static_cast<size_t>(col)];
}

void Rejilla::ColAlignment(int col, Alineacion a) {
  Comprobar(0, col);
  alineaciones_[static_cast<size_t>(col)] = a;
  ++version_;
}

// Each row, row 0 and its RowData included, is replaced by an empty one. Forma counts this as a
// change even though the size stays the same.
void Rejilla::Clear() {
  for (Fila& f : filas_) f = Fila{};
  ToolTipText.clear();
  ++forma_;
  ++version_;
}

// With the fixed row plus two others, one can be removed. With only one non-fixed row left, error
// 30015 is raised.
void Rejilla::RemoveItem(int fila) {
  Comprobar(fila, 0);
  if (fila < FixedRows()) vb::Raise(30015, "No se puede quitar una fila fija");
  if (Rows() - FixedRows() <= 1) vb::Raise(30015, "No se puede quitar la última fila no fija");
  filas_.erase(filas_.begin() + fila);
  ++forma_;
  if (Row >= Rows()) Row = Rows() - 1;
  if (RowSel >= Rows()) RowSel = Rows() - 1;
  ++version_;
}

// Both bounds are checked before the swap, so a reversed range such as 5..2 is accepted and sorted
// as 2..5.
void Rejilla::OrdenarAscendente(int col, int desde, int hasta) {
  Comprobar(desde, col);
  Comprobar(hasta, col);
  if (hasta < desde) std::swap(desde, hasta);
  auto valor = [&](const Fila& f) -> const std::string& {
    return static_cast<size_t>(col) < f.celdas.size() ? f.celdas[static_cast<size_t>(col)].texto : kVacio;
  };
  // Orden genérico de la rejilla: dos números se comparan por su valor; si no, como texto.
  auto menor = [&](const Fila& a, const Fila& b) {
    const std::string& ta = valor(a);
    const std::string& tb = valor(b);
    // Trimming lets " 12" count as a number. "9" sorts before "10" by value. "10" against "abc" is
    // compared as text.
    auto na = vb::TextoANumeroEs(vb::Trim(ta));
    auto nb = vb::TextoANumeroEs(vb::Trim(tb));
    if (na && nb) return *na < *nb;
    return vb::StrComp(ta, tb, vb::Comparar::Texto) < 0;
  };
  // hasta is inclusive, hence the +1. The stable sort keeps rows with equal keys, and their
  // RowData, in their previous order.
  std::stable_sort(filas_.begin() + desde, filas_.begin() + hasta + 1, menor);
  ++version_;
}

}  // namespace ventana
