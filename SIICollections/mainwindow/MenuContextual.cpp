// Menú emergente de la rejilla (ver MenuContextual.h).
#include "mainwindow/MenuContextual.h"

#include "vb/Formato.h"
#include "vb/Texto.h"

namespace ventana {

// Labels of the popup entries. Index 0 is empty so that entries 1 to 12 match the indices of
// menuVisible and mnopcion. Entries 6 and 8 are separators.
const char* const kRotulosMenu[13] = {"",
                                      "Ver Detalles",
                                      "Consultar CSV factura presentada",
                                      "Consultar código de error factura presentada",
                                      "Consultar Histórico",
                                      "Listar registros",
                                      "-",
                                      "Anular registro en Hacienda",
                                      "-",
                                      "Quitar periodo de presentación para modificar en Velmorix y subir como A1",
                                      "Ver Incidencias",
                                      "Modificar Fecha Operación Rectificativa",
                                      "Deducciones en periodos posteriores"};

namespace {
// Short names for the three visibility values. They keep each per-tab row of thirteen values
// readable.
constexpr Visible O = Visible::Oculta, M = Visible::Mostrada, S = Visible::SinValor;
Visible Si(bool b) { return b ? M : O; }
}  // namespace

// Every entry starts as SinValor. A tab without a case keeps that, and FX1_MouseDown then hides
// every SinValor entry.
std::array<Visible, 13> VisibilidadMenu(const SituacionMenu& s) {
  std::array<Visible, 13> v{};
  v.fill(S);
  const bool b0 = s.libro == 0, b1 = s.libro == 1, b4 = s.libro == 4;
  switch (s.pestana) {
    case 0:
      v = {S, M, O, O, O, M, O, O, O, O, O, O, Si(b1)};
      // Incidents (entry 10) appear only in book 0 or 4, with a single selected row that has a
      // coloured cell.
      v[10] = (b0 || b4) ? Si(s.unaFila && s.coloreada) : O;
      // In book 0 with one row, entry 11 shows only when column 8 contains 'R'. A multi-row
      // selection leaves it SinValor, so it is hidden.
      if (b0) v[11] = s.unaFila ? Si(s.columna8.find('R') != std::string::npos) : S;
      else if (b4) v[11] = O;
      else v[11] = S;
      break;
    case 1:
      v = {S, O, M, O, Si(b0 || b4), M, M, M, M, M, O, O, S};
      break;
    case 2:
      v = {S, O, M, M, O, M, O, O, O, O, O, O, S};
      break;
    case 3:
      // Example: tab 3 with book 4 gives Si(false), which hides the error query (entry 3).
      v = {S, O, M, Si(!b4), O, M, M, M, M, M, O, O, S};
      break;
    case 4:
      v = {S, O, M, Si(!b4), M, M, O, O, O, O, O, O, S};
      break;
    case 5: {
      // The uppercased column 0 chooses the row. Any other state leaves every entry SinValor.
      const std::string estado = vb::UCase(s.columna0);
      if (estado == "CORRECTO") v = {S, O, M, O, O, M, O, O, O, O, O, O, S};
      else if (estado == "INCORRECTO" || estado == "ACEPTADOCONERRORES") v = {S, O, M, M, O, M, O, O, O, O, O, O, S};
      else if (estado == "ANULADO") v = {S, O, O, O, M, M, O, O, O, O, O, O, S};
      break;
    }
    default:
      break;
  }
  return v;
}

AccionMenu AccionEntrada(int entrada, const FilaMenu& f) {
  // Val of "" or of non-numeric text is 0. That case uses the row's ID, if there is one.
  const bool sinNumero = vb::Val(f.c0) == 0;
  switch (entrada) {
    case 1:
      if (f.libro == 0) return {"DetalleFacturaEmitida", {}};
      if (f.libro == 4) return {"EditarCobroMetalico", {}};
      return {"MenuCambiarPeriodo", {}};
    case 2:
      if (sinNumero && !f.id.empty()) return {"ConsultarCSV", {f.id}};
      // With no ID, the first argument "SaberIdSII" tells mnopcion_Click to look the record up
      // first. It passes the remaining four cells, which are state, NIF, date and number.
      if (sinNumero) return {"ConsultarCSV", {"SaberIdSII", f.c0, f.c1, f.c2, f.c8}};
      if (f.libro == 4) return {"CSVCobroMetalicoEnControl", {f.c2}};
      return {"ConsultarCSV", {f.c0}};
    case 3:
      if (sinNumero && !f.id.empty()) return {"ConsultarError", {f.id}};
      if (sinNumero) return {"ConsultarError", {"SaberIdSII", f.c0, f.c1, f.c2, f.c8}};
      return {"ConsultarError", {f.c0}};
    case 4:
      if (f.pestana == 1 && f.libro == 0) return {"ConsultarAnulacionEmitida", {f.c0}};
      if (f.pestana == 1 && f.libro == 4) return {"HistoricoCobroMetalicoEnControl", {f.c2}};
      return {"ConsultarAnulacion", {f.c0, f.c1, f.c2, f.c8}};
    case 5:
      return {"ImprimirListado", {}};
    case 7:
      if (f.libro == 4) return {"AnularCobroMetalico", {f.c2}};
      return {"AnularFactura", {}};
    case 9:
      return {"BorrarDatosSII", {}};
    case 10:
      if (f.libro == 0) return {"DetalleIncidenciaEmitida", {}};
      return {"VerIncidenciasCobroMetalico", {}};
    case 11:
      return {"ModificarFechaOperacion", {}};
    case 12:
      return {"EditarDeduccionPosterior", {}};
    // Separators 6 and 8 and unknown entries give an empty operation, and mnopcion_Click ignores
    // it.
    default:
      return {};
  }
}

}  // namespace ventana
