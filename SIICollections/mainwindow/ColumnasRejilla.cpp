// Juegos de columnas de la rejilla (ver ColumnasRejilla.h).
#include "mainwindow/ColumnasRejilla.h"

#include <cmath>

#include "mainwindow/ColumnasIgic.h"
#include "mainwindow/DisposicionVentana.h"

namespace ventana {

namespace {

using A = Alineacion;
// N (SinFijar) marks a column whose alignment Poner leaves untouched.
constexpr A I = A::Izquierda, C = A::Centro, D = A::Derecha, N = A::SinFijar;

struct Columna {
  const char* cabecera;  // nullptr: la cabecera de fecha
  // Share of the rounded window width given to the column; 0 makes the column zero-width.
  double factor;
  Alineacion alineacion;
};

// One entry for each of the kColumnasPresentados columns; columns 0 and 19 get width 0.
const Columna kPresentados[kColumnasPresentados] = {
    {"", 0, N},          {"NIF", 0.078, I},        {nullptr, 0.064, I},         {"Nombre", 0.159, I},
    {"Fecha Op.", 0.064, I}, {"Base Imp.", 0.064, D}, {"Cuota", 0.064, D},      {"Total", 0.064, D},
    {"N Factura", 0.11, I},  {"Nº Serie", 0.059, C},  {"Tipo Com.", 0.059, C},  {"Periodo", 0.059, C},
    {"Tipo Fra.", 0.059, C}, {"T.R.(S/I)", 0.059, C}, {"Clave Reg.", 0.059, C}, {"Tipo ID", 0.045, C},
    {"No Sujeta", 0.059, C}, {"Sujeta No Exenta", 0.1, C}, {"Sujeta Exenta", 0.1, C}, {"Presentación", 0, N},
};

// Only columns 0 to 35: column 36 of the 37-column set, and the IGIC columns 36 to 43, get their
// headers from AplicarColumnas and are not sized here.
const Columna kTrabajo[36] = {
    {"Estado", 0, N},
    {"NIF", 0.078, I},
    {nullptr, 0.064, C},
    {"Nombre", 0.159, I},
    {"Fecha Op.", 0.064, C},
    {"Base Imp.", 0.059, N},
    {"Cuota", 0.059, N},
    {"Total", 0.059, N},
    {"N Factura", 0.059, I},
    {"Nº Serie", 0.059, C},
    {"Tipo Com.", 0.059, C},
    {"Periodo", 0.059, C},
    {"Tipo Fra.", 0.059, C},
    {"T. Rectif.(S/I)", 0.077, C},
    {"Clave Reg.", 0.059, C},
    {"Tipo ID", 0.045, C},
    {"No Sujeta", 0.059, C},
    {"Sujeta No Exenta", 0.1, C},
    {"Sujeta Exenta", 0.061, C},
    {"Emitida por Terceros", 0.126, C},
    {"Medio Cobro", 0, C},
    {"Pais", 0, C},
    {"Tipo Identificacion", 0, C},
    {"Pais", 0, N},
    {"Tipo Id Contraparte", 0, N},
    {"Tipo Op. Intrac.", 0, N},
    {"Clave decl. Intrac.", 0, N},
    {"Estado Miembro", 0, N},
    {"Descripcion Bienes", 0, N},
    {"Direccion Operador", 0, N},
    {"Id", 0, N},
    {"Descripcion Error", 0, N},
    {"idcontrol", 0, N},
    {"Clave Reg.1", 0.059, C},
    {"Clave Reg.2", 0.059, C},
    {"No Deducible", 0.059, N},
};

// "desde": primera columna cuya cabecera se escribe.
template <size_t K>
void Poner(Rejilla& r, const Columna (&juego)[K], const OpcionesColumnas& o, size_t desde = 0) {
  // The window width is rounded once and each column width again: 19200.4 gives 19200, and the NIF
  // factor 0.078 gives 1497.6, which becomes 1498. std::nearbyint follows the current rounding
  // mode, round half to even by default.
  const double w = RedondeoPar(o.anchoVentana);
  for (size_t c = desde; c < K; ++c)
    r.TextMatrix(0, static_cast<int>(c), juego[c].cabecera ? juego[c].cabecera : o.cabeceraFecha);
  for (size_t c = 0; c < K; ++c)
    if (juego[c].alineacion != N) r.ColAlignment(static_cast<int>(c), juego[c].alineacion);
  // Widths and alignments are set for every column, headers only from "desde" on.
  for (size_t c = 0; c < K; ++c) r.ColWidth(static_cast<int>(c), RedondeoPar(w * juego[c].factor));
}

}  // namespace

// 44 columns (the IGIC set) put "Asiento" at 43; anything smaller, such as 37, puts it at 36.
int ColumnaAsiento(int columnas) { return columnas >= kColumnasTrabajoIgic ? 43 : 36; }

void AplicarColumnas(Rejilla& r, const OpcionesColumnas& o) {
  if (o.vistaPresentados) {
    // Keeping the content skips the clear and the row count, so only headers, alignments and
    // widths change.
    if (!o.conservarContenido) {
      r.Clear();
      r.Cols(kColumnasPresentados);
      r.Rows(kFilasPresentados);
    }
    Poner(r, kPresentados, o);
  } else {
    if (!o.conservarContenido) {
      r.Clear();
      r.Rows(o.filasTrabajo);
    }
    // El número de columnas se pone también al conservar el contenido.
    if (o.igicDesdeOctubre2025) {
      ColumnasIgic(r);
    } else {
      r.Cols(kColumnasTrabajo);
      // kTrabajo stops at column 35, so the header of the 37th column is written here.
      r.TextMatrix(0, 36, "Asiento");
    }
    // Al redisponer, la columna 0 (oculta) guarda la cabecera con la que se llenó: los lectores
    // de recibidas ponen ahí "Mes" y la leen después.
    Poner(r, kTrabajo, o, o.conservarContenido ? 1 : 0);
  }
  // Has to run after Poner, which would otherwise reset column 2 to its own factor; the width is
  // read back from column 4.
  if (o.igualarAnchoFecha) r.ColWidth(2, r.ColWidth(4));
}

}  // namespace ventana
