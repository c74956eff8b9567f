// Cambio del mes de presentación de las filas pendientes de la rejilla.
#include "views/CambioPeriodo.h"

#include <algorithm>

#include "common/Auditoria.h"
#include "common/AvisoErrorComun.h"
#include "mainwindow/FrmSII.h"
#include "ui/UiPort.h"
#include "vb/Fecha.h"
#include "vb/Variant.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "views/PasosVista.h"

namespace vistas {

namespace {

// Column 0 holds the month shown in the grid and column 11 the presentation period; PonerMes
// always writes both so they stay equal.
constexpr int kColumnaMes = 0, kColumnaFecha = 4, kColumnaFactura = 8, kColumnaPeriodo = 11;

void PonerMes(ventana::Rejilla& g, int fila, const std::string& mes) {
  g.TextMatrix(fila, kColumnaMes, mes);
  g.TextMatrix(fila, kColumnaPeriodo, mes);
}

// Builds one audit fragment such as "123 de 03 a 05," from the current month in column 0, so it
// has to run before PonerMes overwrites that column.
std::string Cambio(const ventana::Rejilla& g, int fila, const std::string& mes) {
  return vb::Trim(g.TextMatrix(fila, kColumnaFactura)) + " de " + vb::Trim(g.TextMatrix(fila, kColumnaMes)) + " a " + mes + ",";
}

// Posición en el diálogo (contando todos los campos) de la opción marcada; 0 si ninguna.
int PosicionOpcionMarcada(const ui::FormularioOpciones& f) {
  // Counts every field, not only the options, so the value matches the 1-based order of the
  // AddField calls in MenuCambiarPeriodo: 2 selection, 3 dates, 6 advanced filter.
  const auto& campos = f.Modelo().campos;
  for (size_t i = 0; i < campos.size(); ++i)
    if (campos[i].tipo == 31 && (campos[i].valor == "1" || campos[i].valor == "-1")) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

void MenuCambiarPeriodo(ventana::FrmSII& v) {
  ventana::Rejilla& g = v.FX1;
  vb::PasoAPaso paso = PasosConAviso();
  vb::StringBuilder campos;
  // Column 0 (the month) is left out of the list of columns offered for filtering.
  for (int c = 1; c < g.Cols(); ++c) campos.Append("," + vb::Trim(g.TextMatrix(0, c)));

  ui::FormularioOpciones f;
  f.SetTitle("Modificación Avanzada de Documentos");
  f.AddField("Mes", 25, vb::Now().Mes() - 1, "01,02,03,04,05,06,07,08,09,10,11,12");
  f.AddField("Por documentos seleccionados", 31, 1, "1");
  f.AddField("Por Fechas", 31, 1, "0");
  f.AddField("Desde Fecha Operación", 5, 8, v.Text1[0]);
  f.AddField("Hasta Fecha Operación", 5, 8, v.Text1[1]);
  f.AddField("Filtro Avanzado", 31, 1, "0");
  f.AddField("Seleccione Campo a Filtrar", 25, 0, campos.Text());
  f.AddField("Valor del campo a Filtrar(Campo a filtrar = a ...)", 0, 20, "");
  if (!f.Show()) return;

  // If no option is marked, the result is 0 and the default branch reports "Caso 0 no
  // contemplado".
  const int opcion = PosicionOpcionMarcada(f);
  const std::string mes = f.FieldText(1);
  switch (opcion) {
    case 2:
      paso(20, [&] {
        // The audit line uses only the current row (g.Row), not the whole selected block.
        GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + ": Se cambia el mes de presentacion de la factura " +
                        g.TextMatrix(g.Row, kColumnaFactura) + " de periodo " + g.TextMatrix(g.Row, kColumnaMes) + " a " + mes);
      });
      ModificarPeriodoSeleccion(v, mes);
      break;
    case 3: ModificarPeriodoFechas(v, f); break;
    case 6: ModificarPeriodoFiltro(v, f); break;
    case 1: break;
    default: ui::MsgBox("Caso " + std::to_string(opcion) + " no contemplado", ui::vbInformation, "Velmorix SII");
  }
}

void ModificarPeriodoSeleccion(ventana::FrmSII& v, const std::string& mes) {
  if (ui::MsgBox("¿Desea Cambiar el Periodo de presentación de los documentos seleccionados?",
                 ui::vbYesNo + ui::vbInformation + ui::vbDefaultButton2, "Velmorix SII") != ui::vbYes)
    return;
  ventana::Rejilla& g = v.FX1;
  v.esperando = true;
  g.Redraw = false;
  int arriba = std::min(g.Row, g.RowSel), abajo = std::max(g.Row, g.RowSel);
  // With exactly one data row, that row is used whatever the selection says.
  if (g.Rows() == 2) arriba = abajo = 1;
  // Starts at 1 to skip the header row, and is bounded by Rows() as well. Rows whose month is
  // blank are left unchanged.
  for (int r = std::max(arriba, 1); r <= abajo && r < g.Rows(); ++r)
    if (!vb::Trim(g.TextMatrix(r, kColumnaMes)).empty()) PonerMes(g, r, mes);
  g.RowSel = g.Row;
  g.Redraw = true;
  v.esperando = false;
}

void ModificarPeriodoFechas(ventana::FrmSII& v, const ui::FormularioOpciones& f) {
  ventana::Rejilla& g = v.FX1;
  vb::PasoAPaso paso = PasosConAviso();
  const std::string mes = f.FieldText(1), desde = f.FieldText(4), hasta = f.FieldText(5);
  std::string cambios;
  for (int r = 1; r < g.Rows(); ++r) {
    bool dentro = true;  // una fecha que no se lee cuenta como dentro, como en el original
    paso(20, [&] {
      const vb::Fecha fecha = vb::CDate(vb::Variant(g.TextMatrix(r, kColumnaFecha)));
      // Both bounds are inclusive: a date equal to desde or hasta is changed.
      dentro = vb::CDate(vb::Variant(desde)) <= fecha && vb::CDate(vb::Variant(hasta)) >= fecha;
    });
    if (!dentro) continue;
    // The fragment is taken before the change, so the audit records the old month.
    cambios += Cambio(g, r, mes);
    PonerMes(g, r, mes);
  }
  // The audit is written even when no row fell inside the range, with an empty list of invoices.
  paso(30, [&] {
    GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + ": Se cambia el mes de presentacion en el rango de fechas de " +
                    desde + " a " + hasta + " de las siguientes facturas: " + cambios);
  });
}

void ModificarPeriodoFiltro(ventana::FrmSII& v, const ui::FormularioOpciones& f) {
  ventana::Rejilla& g = v.FX1;
  vb::PasoAPaso paso = PasosConAviso();
  const std::string mes = f.FieldText(1), campo = f.FieldText(7), valor = f.FieldText(8);
  // If no header matches the chosen field, the search falls back to column 0, the month column.
  int columna = 0;
  for (int c = 0; c < g.Cols(); ++c) {
    if (vb::UCase(vb::Trim(g.TextMatrix(0, c))) == vb::UCase(vb::Trim(campo))) {
      columna = c;
      break;
    }
  }
  const std::string buscado = vb::UCase(vb::Trim(valor));
  std::string cambios;
  for (int r = 1; r < g.Rows(); ++r) {
    // Only the value is uppercased. The cell is trimmed but keeps its case, so "abc" in a cell
    // does not match the value "abc".
    if (vb::Trim(g.TextMatrix(r, columna)) != buscado) continue;
    cambios += Cambio(g, r, mes);
    PonerMes(g, r, mes);
  }
  // No audit line is written when no row matched.
  if (vb::Trim(cambios).empty()) return;
  paso(40, [&] {
    GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + ": Se cambia el mes de presentacion por filtro avanzado campo " +
                    campo + "=" + valor + " de las siguientes facturas: " + cambios);
  });
}

}  // namespace vistas
