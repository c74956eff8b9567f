// Revisiones de la tabla de estado SII (ver la cabecera).
#include "submission/RevisionRespuestas.h"

#include "common/AvisoErrorComun.h"
#include "common/Ficheros.h"
#include "common/LecturaVentana.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "submission/EstadoEnvio.h"
#include "submission/RespuestaEmitidas.h"
#include "submission/RespuestaLibros.h"
#include "shared/LogControl.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace envio {

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

// Grid column of the emitidas tab that holds the invoice number; each row's cell is compared with
// the first field of each export line.
constexpr int kColumnaNumeroEmitidas = 7;
// Minimum field count of an export line. The status is read from index 114, so a line with fewer
// fields would be read past its end.
constexpr size_t kCamposExportacion = 115;

// Every double quote is removed, not only the outer pair, before a field is compared or passed on.
std::string SinComillas(const std::string& s) { return vb::Replace(s, "\"", ""); }

}  // namespace

void ImageComp_Click() {
  HostUtilities& u = UtilidadesHost();
  const std::string ruta = u.PromptValue("Fichero", 27, 99, "", "", 0);
  if (vb::Trim(ruta).empty()) return;
  std::string carpeta, nombre, extension, libre;
  u.SplitPath(ruta, carpeta, nombre, extension, libre);
  // The extension is compared in upper case, so "csv" or "Xml" take the same branch as "CSV" or
  // "XML".
  const std::string ext = vb::UCase(extension);
  if (ext == "CSV") {
    ComprobaciondesdeCSV(ruta);
  } else if (ext == "XML") {
    // Both flags are false and the result is not used. The closing message is shown whatever the
    // review saved.
    Graba_ResultadoRevision(ruta, false, false);
  } else {
    ui::MsgBox("Extensión de fichero no contemplado", ui::vbOKOnly + ui::vbInformation, "SII");
    // An unknown extension leaves here, so the closing message appears only after a CSV or XML
    // review.
    return;
  }
  ui::MsgBox("Finalizada la revision de facturas", ui::vbOKOnly);
}

long ComprobaciondesdeCSV(const std::string& ruta) {
  if (!ExisteFichero(ruta)) {
    ui::MsgBox("No se puede leer el fichero " + ruta, ui::vbOKOnly + ui::vbCritical, "Velmorix SII");
    return 0;
  }
  // The whole file is split on CRLF only. A file with bare LF line ends gives a single element,
  // which the loop below never compares, so nothing is saved.
  const auto lineas = vb::Split(LeerBytesFichero(ruta), "\r\n");
  const ventana::LecturaVentana& v = ventana::VentanaAbierta();
  long guardadas = 0;
  GaugeBas_Dibujar(-1);
  const long filas = v.Filas();
  // Row 0 of the grid is skipped, and the gauge runs over rows 1 to filas-1.
  for (long r = 1; r < filas; ++r) {
    GaugeBas_Dibujar(static_cast<int32_t>(r), static_cast<double>(filas - 1));
    const std::string numero = v.Celda(r, kColumnaNumeroEmitidas);
    if (vb::Trim(numero).empty()) continue;  // una celda vacía casaría con cualquier línea
    // The first element and the last element are never compared. After a trailing CRLF the last
    // element is the empty piece that follows it.
    for (size_t i = 1; i + 1 < lineas.size(); ++i) {
      if (lineas[i].empty()) continue;
      const auto campos = vb::Split(lineas[i], ";");
      if (vb::Trim(SinComillas(campos[0])) != vb::Trim(numero)) continue;
      if (campos.size() < kCamposExportacion) {
        // Sin el campo de estado no se guarda nada de esta factura.
        ui::MsgBox("La línea de la factura " + numero + " del fichero no tiene los campos de la exportación",
                   ui::vbOKOnly + ui::vbExclamation, "Velmorix SII");
        // The break ends the search for this grid row. Later lines with the same number are not
        // tried.
        break;
      }
      std::string estado = SinComillas(campos[114]);
      // The grid row goes along with the number, the status and the third field. The row counts as
      // saved only when that call returns true.
      if (GrabaRespuestaXMLEmitidas(SinComillas(campos[0]), estado, SinComillas(campos[2]), static_cast<int16_t>(r)))
        ++guardadas;
      break;
    }
  }
  GaugeBas_Dibujar(0);
  return guardadas;
}

void Revisarfacturasdesteañoconelanterior() {
  // Sin empresa del ejercicio anterior no hay con qué revisar: nada cambia.
  if (!HayEjercicioAnterior()) {
    ui::MsgBox("Proceso Finalizado", ui::vbOKOnly);
    return;
  }
  HostTable actual, anterior;
  try {
    actual.Open(RutaTablaEstado(), "");
    actual.MoveFirst();
    anterior.Open(RutaTablaEstadoAnterior(), "");
    anterior.MoveFirst();
    actual.SetFilter(Filtro::Campo("ESTADO").Igual(vb::Variant("INCORRECTO")));
    actual.MoveFirst();
    GaugeBas_Dibujar(-1);
    const long total = actual.RecordCount();
    long contador = 0;
    // contador advances in the loop header, so records skipped by the continue statements below
    // still move the gauge.
    for (; !actual.Eof(); actual.MoveNext(), ++contador) {
      GaugeBas_Dibujar(static_cast<int32_t>(contador), static_cast<double>(total));
      const std::string id = vb::Trim(actual.Field(kId).ComoTexto());
      if (id.empty()) continue;  // un id vacío tomaría cualquier registro sin id del año anterior
      anterior.SetFilter(Filtro::Campo("ID").Igual(vb::Variant(id)));
      anterior.MoveFirst();
      if (anterior.RecordCount() == 0) continue;
      actual.Edit();
      // The CSV and status are copied exactly as the previous year's record has them, even when
      // that status is also INCORRECTO.
      actual.SetField(kCsv, 0, anterior.Field(kCsv));
      actual.SetField(kEstado, 0, anterior.Field(kEstado));
      actual.Update();
    }
  } catch (const vb::VbError& e) {
    // Una tabla que falta o que tiene otro (la ejecución desatendida) no acaba el programa: se
    // dice el error, se cierran las dos y lo revisado hasta ahí se queda.
    vb::Err().Desde(e);
    LogControl_RegistrarError("sii.data.previous_year_review.failed", "sii.data", "FrmSII",
                              "Revisarfacturasdesteañoconelanterior", "review-rejected-records", 0, "");
    GaugeBas_Dibujar(0);
    actual.Close();
    anterior.Close();
    AvisarErrorServicioComun();
    vb::Err().Clear();
    return;
  }
  GaugeBas_Dibujar(0);
  actual.Close();
  anterior.Close();
  ui::MsgBox("Proceso Finalizado", ui::vbOKOnly);
}

}  // namespace envio
