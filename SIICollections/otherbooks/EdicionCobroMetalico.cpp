// Edición e incidencias de un cobro en metálico (ver la cabecera).
#include "otherbooks/EdicionCobroMetalico.h"

#include <set>

#include "hostreports/HostReports.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/CobroMetalico.h"
#include "otherbooks/RejillaCobrosMetalico.h"
#include "ui/Formularios.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace cobrosmetalico {

namespace {

constexpr int kPrimerAnio = 2017;

// Un paso que falla se salta sin aviso.
bool Paso(int linea, const std::function<void()>& f) {
  // The handler clears the error, so a failing step is dropped without any message, and only the
  // returned flag shows it.
  vb::PasoAPaso paso([](int) { vb::Err().Clear(); });
  return paso(linea, f);
}

std::shared_ptr<COBROENMETALICOCOL> CobroDeLaFila(ventana::FrmSII& v) {
  std::shared_ptr<COBROENMETALICOCOL> r;
  // Column 2 holds the account, which is the collection key; if reading the cell fails, r stays
  // null and the callers return without doing anything.
  Paso(2, [&] { r = CobroDeCuenta(v.FX1.TextMatrix(v.FX1.RowSel, 2)); });
  return r;
}

}  // namespace

std::string AniosEdicion(int anioActual, const std::string& anioRegistro) {
  // std::greater orders the set from highest to lowest, and the set drops duplicates. With
  // anioActual 2019 and a record year of "2015", the list is "2019,2018,2017,2015". A year of
  // "2018" adds nothing new. Values such as "15" or "20a5" are ignored. If anioActual is below
  // 2017, only the record's own year can appear.
  std::set<int, std::greater<>> anios;
  for (int a = anioActual; a >= kPrimerAnio; --a) anios.insert(a);
  const std::string propio = vb::Trim(anioRegistro);
  if (propio.size() == 4 && propio.find_first_not_of("0123456789") == std::string::npos) anios.insert(std::stoi(propio));
  std::string lista;
  for (int a : anios) lista += (lista.empty() ? "" : ",") + std::to_string(a);
  return lista;
}

void EditarCobroMetalico(ventana::FrmSII& v) {
  const std::shared_ptr<COBROENMETALICOCOL> r = CobroDeLaFila(v);
  if (!r) return;
  // La lista del ejercicio lleva el del registro y lo muestra elegido: aceptar sin tocar nada no
  // cambia el ejercicio.
  ui::FormularioEdicion f;
  f.SetTitle("Edición Cobro En Metálico");
  // FieldValue numbers the fields from 1 in the order of these calls: 1 year, 5 country, 6 type, 7
  // ID, 8 amount. Reordering or inserting fields means updating those indices.
  f.AddFieldEx("Ejercicio", 25, 0, r->OM01PeriodoLiquidacionEjercicio, true, 0,
               AniosEdicion(vb::Date().Anio(), r->OM01PeriodoLiquidacionEjercicio), 0, 0);
  f.AddField("Periodo", 10, 2, r->OM02PeriodoLiquidacionPeriodo, 1);
  f.AddField("Nombre/Razón Social", 10, 120, r->OM03ContraparteNombreRazon, 1);
  f.AddField("NiF", 10, 15, r->OM05ContraparteNombreNIF, 1);
  f.AddField("Código País", 0, 2, r->OM06ContraparteIDOtroCodigoPais, 1);
  f.AddField("Tipo ID", 8, 2, r->OM07ContraparteIDOtroIDType, 1);
  f.AddField("Identificación", 0, 20, r->OM08ContraparteIDOtroID, 1);
  f.AddField("Importe Total", 3, 12, vb::NumeroATexto(r->OM09ImporteTotal), 1);
  if (!f.Show()) return;

  // 4. Una línea de traza por valor cambiado (el valor de antes de esta edición).
  const struct {
    int campo;
    std::string anterior;
    const char* traza;
  } aplicados[] = {
      {1, r->OM01PeriodoLiquidacionEjercicio, "El usuario modifca el ejercicio "},
      {5, r->OM06ContraparteIDOtroCodigoPais, "El usuario modifca el código de país "},
      {6, r->OM07ContraparteIDOtroIDType, "El usuario modifca el Tipo ID "},
      {7, r->OM08ContraparteIDOtroID, "El usuario modifca el ID "},
      {8, vb::NumeroATexto(r->OM09ImporteTotal), "El usuario modifca el importe total "},
  };
  // The previous values were captured when the array was built, before step 5 overwrites them, so
  // each trace line holds the old and new text. Period, name and NIF are neither traced nor
  // stored.
  for (const auto& a : aplicados) {
    const std::string nuevo = f.FieldValue(a.campo);
    // The comparison is on text, so an untouched amount matches because both sides come from
    // NumeroATexto.
    if (nuevo == a.anterior) continue;
    // Any traced change sets the level to warning, whatever it was before.
    r->OM00EstadoRegistro = kAviso;
    r->OM12IncidenciaRegistro += r->OM13CuentaContable + "\t" + r->OM03ContraparteNombreRazon + "\t" + a.traza +
                                 a.anterior + " de la presentación por " + nuevo + "\r\n";
  }
  // 5. Los valores del diálogo; un importe que no es un número deja el que había.
  r->OM01PeriodoLiquidacionEjercicio = f.FieldValue(1);
  r->OM06ContraparteIDOtroCodigoPais = f.FieldValue(5);
  r->OM07ContraparteIDOtroIDType = f.FieldValue(6);
  r->OM08ContraparteIDOtroID = f.FieldValue(7);
  // A non-numeric amount raises inside the step, and that error is cleared, so the old amount
  // stays.
  Paso(55, [&] {
    const auto importe = vb::TextoANumeroEs(f.FieldValue(8));
    if (!importe) vb::Raise(13, "No coinciden los tipos");
    r->OM09ImporteTotal = *importe;
  });
  // 6. La rejilla, de nuevo desde la colección.
  Paso(60, [&] { PintarGridCobrosMetalico(v); });
}

void VerIncidenciasCobroMetalico(ventana::FrmSII& v) {
  const std::shared_ptr<COBROENMETALICOCOL> r = CobroDeLaFila(v);
  if (!r) return;
  // With no incidents recorded, a message box is shown instead of an empty listing.
  if (r->OM12IncidenciaRegistro.empty()) {
    ui::MsgBox("El registro no tiene incidencias", ui::vbOKOnly);
    return;
  }
  Paso(3, [&] {
    // Each CR LF line of incidents becomes a row, and its two TABs split it into the Cliente,
    // Nombre and Mensaje columns.
    HostReports().PrintListing(1, "Detalles de la Incidencia(s)", r->OM12IncidenciaRegistro, vb::FechaATexto(vb::Date()),
                               "Cliente,Nombre,Mensaje", "20,0,0", "10,25,900", "", 1, "");
  });
}

}  // namespace cobrosmetalico
