// Comprobación de facturas repetidas e informe de incidencias de la lectura de recibidas.
#include "received/InformeIncidenciasRecibidas.h"

#include <array>
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "shared/CrearDirectorio.h"
#include "common/FacturasFuera.h"
#include "common/Ficheros.h"
#include "common/Programa.h"
#include "hostreports/HostReports.h"
#include "hostutilities/HostUtilities.h"
#include "issued/InformeIncidenciasEmitidas.h"
#include "mainwindow/Rejilla.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"

namespace recibidas {

namespace {

// Used both as the listing title and as the name of the PDF that InformeIncidenciasRecibidas looks
// for in the report folder.
const char* const kTitulo = "Incidencias Recibidas";
// Six columns, matching the six tab-separated fields of each incidence line and of each duplicate
// line built below.
const char* const kCabeceras = "Cliente,Nombre,Fecha,Nº Orden,Asiento,Mensaje";
const char* const kFormatos = "20,0,5,0,0,0";
constexpr uint32_t kRojo = 255;

// A list holding only blanks counts as empty, so it neither gets its own section nor triggers a
// report.
bool EnBlanco(const vb::StringBuilder& lista) { return vb::Trim(lista.Text()).empty(); }

}  // namespace

// Row 0 is the header, so data rows start at 1. The first row with a given key is kept as is, and
// only later rows with the same key are reported and painted.
std::string ComprobarFacturasDuplicadas(ventana::Rejilla& g) {
  const int ultimaFila = g.Rows() - 1;
  const int ultimaCol = g.Cols() - 1;
  std::string salida;
  // Claves vistas enteras (NIF, fecha, número): buscarlas como trozo de texto haría repetida la
  // factura "5" tras la "55" del mismo proveedor y día.
  using Clave = std::array<std::string, 3>;
  struct Hash {
    size_t operator()(const Clave& c) const {
      size_t h = 0;
      // Multiplying before each XOR makes field order matter, so a NIF and a number swapped
      // between fields give different hashes.
      for (const std::string& s : c) h = h * 1000003u ^ std::hash<std::string>()(s);
      return h;
    }
  };
  std::unordered_set<Clave, Hash> vistas;
  // One key at most per data row; the max keeps an empty grid (Rows() of 0, so -1) from reserving
  // a huge size.
  vistas.reserve(static_cast<size_t>(std::max(ultimaFila, 0)));
  for (int fila = 1; fila <= ultimaFila; ++fila) {
    Clave clave = {vb::Trim(g.TextMatrix(fila, 1)), vb::Trim(g.TextMatrix(fila, 2)), vb::Trim(g.TextMatrix(fila, 8))};
    // Rows with all three fields blank are skipped, so empty rows never count as duplicates of
    // each other.
    if (clave[0].empty() && clave[1].empty() && clave[2].empty()) continue;
    // insert returns false on a repeat. For example, if rows 2 and 5 share NIF, date and number,
    // only row 5 is reported.
    if (vistas.insert(std::move(clave)).second) continue;
    // Tabs are removed from the name so the line keeps six fields. The "|" marks the end of each
    // entry and becomes a line break in AnotarFacturasDuplicadas.
    salida += g.TextMatrix(fila, 1) + "\t" + vb::Replace(vb::Trim(g.TextMatrix(fila, 3)), "\t", "") + "\t" +
              g.TextMatrix(fila, 2) + "\t-\t" + g.TextMatrix(fila, ultimaCol) + "\t" +
              vb::UCase("ERROR GRAVE: FACTURA DUPLICADA") + "|";
    g.Row = fila;
    for (int col = 1; col <= ultimaCol; ++col) g.CellBackColor(fila, col, kRojo);
  }
  return salida;
}

std::string CuerpoIncidenciasRecibidas(const ListasRecibidas& listas) {
  std::string cuerpo = LeyendaIncidencias();
  for (const vb::StringBuilder& lista : listas)
    if (!EnBlanco(lista)) cuerpo += "_" + vb::vbCrLf + lista.Text();
  return cuerpo;
}

void PresentarIncidenciasRecibidas(ventana::Rejilla& g, ListasRecibidas& listas, bool ejercicioAnterior) {
  // Duplicates go into the serious list first, so they count when PresentarInformeRecibidas
  // decides whether there is anything to show.
  AnotarFacturasDuplicadas(g, listas);
  PresentarInformeRecibidas(listas, ejercicioAnterior);
}

void AnotarFacturasDuplicadas(ventana::Rejilla& g, ListasRecibidas& listas) {
  const std::string repetidas = ComprobarFacturasDuplicadas(g);
  if (!vb::Trim(repetidas).empty()) listas[kGraves].Append(vb::Replace(repetidas, "|", vb::vbCrLf));
}

void PresentarInformeRecibidas(const ListasRecibidas& listas, bool ejercicioAnterior) {
  bool vacias = true;
  for (const vb::StringBuilder& l : listas) vacias = vacias && EnBlanco(l);
  if (vacias) return;
  const std::string cuerpo = CuerpoIncidenciasRecibidas(listas);
  // Los graves no van en el mensaje (sin fila, o marcada ERROR y quitada): a la ejecución desatendida.
  sinpresentar::AnotarIncidenciasLectura("Recibidas", listas[kGraves].Text(),
                                         listas[kErrores].Text() + listas[kAvisos].Text());
  if (ElPrograma().ModoAutomatico) return InformeIncidenciasRecibidas(cuerpo, ejercicioAnterior);
  UtilidadesHost().PrintListing(5, "Revise los mensajes en la lectura de las facturas recibidas", cuerpo,
                                vb::FechaATexto(vb::Date()), kCabeceras, kFormatos, "10,25,8,6,25,25", "",
                                HostReports::salidaPantalla, "");
}

void InformeIncidenciasRecibidas(const std::string& cuerpo, bool ejercicioAnterior) {
  Programa& p = ElPrograma();
  // A CheckPant value of 1 selects listing mode 1; any other value, including none, selects mode
  // 5.
  const int modo =
      TextoANumero(std::string_view(LeerConfiguracion("CheckPant", p.NifEmpresa, "", "SII"))) == 1 ? 1 : 5;
  HostReports informes;
  informes.PrintListing(modo, kTitulo, cuerpo, vb::FechaATexto(vb::Date()), kCabeceras, kFormatos,
                        "10,25,10,6,25,25", "", HostReports::salidaPdf, "");
  const std::string pdf = informes.CarpetaPdf() + kTitulo + ".pdf";
  // Waits before checking for the PDF. If it is still missing, no copy is made and the attachment
  // path stays as it was.
  vb::Sleep(10000);
  if (!ExisteFichero(pdf)) return;
  const vb::Fecha ahora = vb::Now();
  const std::string carpeta =
      p.CarpetaSII + "Informes/" + vb::FormatoFecha(ahora, "yyyy") + "/" + vb::FormatoFecha(ahora, "mm") + "/";
  CrearDirectorio(carpeta);
  // Las dos pasadas de una carga (ejercicio anterior y actual) dejan cada una su copia.
  const std::string copia = carpeta + kTitulo + " " + vb::FormatoFecha(ahora, "ddmmyy") +
                            (ejercicioAnterior ? " Ejercicio Anterior" : "") + ".pdf";
  // Sólo una copia completa va al correo.
  if (CopiarFichero(pdf, copia)) (ejercicioAnterior ? p.InformeAdjunto2Anterior : p.InformeAdjunto2) = copia;
  // Waits again after the copy.
  vb::Sleep(10000);
}

void OlvidarInformesRecibidas() {
  Programa& p = ElPrograma();
  p.InformeAdjunto2.clear();
  p.InformeAdjunto2Anterior.clear();
}

}  // namespace recibidas
