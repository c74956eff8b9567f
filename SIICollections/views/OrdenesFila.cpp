// Órdenes sobre una fila de la rejilla.
#include "views/OrdenesFila.h"

#include "com/Dispatch.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hostutilities/HostUtilities.h"
#include "hosttable/HostTable.h"
#include "mainwindow/FrmSII.h"
#include "ui/Formularios.h"
#include "ui/UiPort.h"
#include "vb/Collection.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"
#include "views/RejillaEmitidas.h"
#include "views/TablasEmpresa.h"

namespace vistas {

namespace {

// Name of the operation date value in the invoice object.
constexpr const char* kFechaOperacion = "COLEM16FACTURAEXPEDIDAFECHAOPERACION";

// Factura de ColeccionEmitidas por la clave de la columna 7 de la fila; error si no está.
std::shared_ptr<vb::Dispatch> FacturaDeLaFila(const ventana::FrmSII& v, int fila) {
  const auto& col = ElPrograma().ColeccionEmitidas;
  if (!col) vb::Raise(5, "Sin facturas emitidas");
  return col->Item(v.FX1.TextMatrix(fila, kColumnaClaveEmitida)).ComoObjeto();
}

}  // namespace

void EditarDeduccionPosterior(ventana::FrmSII& v) {
  // Offers six years starting with the current one as a comma list; pop_back removes the trailing
  // comma.
  const int anio = vb::Now().Anio();
  std::string anios;
  for (int a = anio; a <= anio + 5; ++a) anios += std::to_string(a) + ",";
  anios.pop_back();
  ui::FormularioOpciones f;
  f.AddField("A deducir en periodo posterior", 25, 0, "N,S");
  f.AddField("Ejercicio de deducción", 25, 0, anios);
  f.AddField("Periodo de deducción", 25, vb::Now().Mes(), "01,02,03,04,05,06,07,08,09,10,11,12,0A,1T,2T,3T,4T");
  if (!f.Show()) return;
  // Any answer other than "S" clears both deduction columns of the cursor row.
  const bool deducir = f.FieldText(1) == "S";
  v.FX1.TextMatrix(v.FX1.Row, kColumnaEjercicioDeduccion, deducir ? f.FieldText(2) : "");
  v.FX1.TextMatrix(v.FX1.Row, kColumnaPeriodoDeduccion, deducir ? f.FieldText(3) : "");
}

void ModificarFechaOperacion(ventana::FrmSII& v) {
  try {
    const auto& col = ElPrograma().ColeccionEmitidas;
    // Needs a non-empty collection and a key in the cursor row. Any VbError, including this one or
    // a date that cannot be converted, ends in the message box below.
    if (!col || col->Count() == 0 || v.FX1.TextMatrix(v.FX1.Row, kColumnaClaveEmitida).empty()) vb::Raise(5);
    auto factura = FacturaDeLaFila(v, v.FX1.RowSel);
    ui::FormularioEdicion f;
    f.SetTitle("Modificar fecha de operación");
    const std::string actual = vb::CStr(factura->Leer(kFechaOperacion));
    std::string mostrada = actual;
    // A stored date is shown as dd/mm/yy, and an empty value is shown as it is. The answer is
    // always written back as dd/mm/yyyy text.
    if (!vb::Trim(actual).empty()) mostrada = vb::FormatoFecha(vb::CDate(vb::Variant(actual)), "dd/mm/yy");
    f.AddField("Fecha Operación a modificar", 5, 10, mostrada, 1);
    if (!f.Show()) return;
    factura->Escribir(kFechaOperacion, vb::Variant(vb::FormatoFecha(vb::CDate(vb::Variant(f.FieldValue(1))), "dd/mm/yyyy")));
  } catch (const vb::VbError&) {
    ui::MsgBox("No se ha podido localizar la factura a recitifcar periodo, debe auditar la empresa a Velmorix e importar de nuevo",
               ui::vbInformation, "Velmorix SII");
  }
}

void DetalleIncidenciaEmitida(ventana::FrmSII& v) {
  try {
    auto factura = FacturaDeLaFila(v, v.FX1.RowSel);
    // Lists the incidence text stored in the invoice object, with today's date.
    UtilidadesHost().PrintListing(1, "Detalles de la Incidencia(s)", vb::CStr(factura->Leer("COLEM50INCIDENCIASFRA")),
                                  vb::FormatoFecha(vb::Date(), "dd/mm/yyyy"), "Cliente,Nombre,Fecha,Nº Orden,Asiento,Mensaje",
                                  "20,0,5,0,0,0", "10,25,8,6,25,25", "", 1, "");
  } catch (const vb::VbError&) {
    // Una fila cuya factura ya no está en la colección no muestra nada.
  }
}

void BuscarAsientoPorDocumento(ventana::FrmSII& v, int fila, const std::string& texto) {
  const std::string asiento = v.FX1.TextMatrix(fila, kColumnaAsientoEmitida);
  const std::string clave = vb::Trim(v.FX1.TextMatrix(fila, kColumnaClaveEmitida));
  hosttable::HostTable libro;
  AbrirLibroIva(libro);
  libro.SetFilter(hosttable::Filtro::Campo(libroiva::kAsiento).Igual(asiento));
  for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) {
    // Sólo los apuntes de esta factura: un asiento puede llevar varias facturas. La clave de la
    // factura es serie + número extendido (más el rango en las de resumen).
    const std::string serieNumero = vb::Trim(vb::Trim(vb::CStr(libro.Field(libroiva::kSerie))) + " " +
                                             vb::Trim(vb::CStr(libro.Field(libroiva::kFacturaExtendida))));
    // If the entry has no series and no extended number, its plain invoice field is compared with
    // the key. Otherwise the key must be equal or start with serie+number and a space. For
    // example, key "A 12 1-5" matches "A 12", but key "A 123" does not.
    const bool suya = serieNumero.empty() ? vb::Trim(vb::CStr(libro.Field(libroiva::kFactura))) == clave
                                          : serieNumero == clave || clave.rfind(serieNumero + " ", 0) == 0;
    if (!suya) continue;
    // Each matching entry is edited and updated on its own, so entries already written stay
    // changed if a later one fails.
    libro.Edit();
    libro.SetField(libroiva::kDescripcionDocumento, 0, texto);
    libro.Update();
  }
}

}  // namespace vistas
