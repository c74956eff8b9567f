// Vista de las facturas emitidas en la rejilla principal: columnas y filas pintadas por nivel.
#include "views/RejillaEmitidas.h"

#include <array>
#include <cmath>
#include <string>

#include "com/Dispatch.h"
#include "common/AvisoErrorComun.h"
#include "common/Programa.h"
#include "mainwindow/FrmSII.h"
#include "vb/Collection.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "views/PasosVista.h"

namespace vistas {

namespace {

using ventana::Alineacion;

// One grid column: its header text, its alignment and its width as a share of the window width.
// The width in grid units is lround(anchoVentana * parte).
struct ColumnaEmitida {
  const char* rotulo;
  Alineacion alineacion;
  double parte;  // fracción del ancho de la ventana
};

// Indexed by column number. Entries 0–11 are always shown, and 12–17 only with
// VerColumnasExtraEmitidas. Example: with anchoVentana 12000, "Nombre Cliente" gets lround(12000 *
// 0.159) = 1908.
constexpr std::array<ColumnaEmitida, 18> kColumnas = {{
    {"Ejercicio", Alineacion::Centro, 0.047},     {"Periodo", Alineacion::Centro, 0.047},
    {"Fecha Emisión", Alineacion::Centro, 0.089}, {"Asiento", Alineacion::Centro, 0.047},
    {"NIF Cliente", Alineacion::Centro, 0.078},   {"Nombre Cliente", Alineacion::Izquierda, 0.159},
    {"Descripción", Alineacion::Izquierda, 0.16}, {"Nº Factura", Alineacion::Izquierda, 0.11},
    {"T.Fra", Alineacion::Centro, 0.042},         {"Base Total", Alineacion::Derecha, 0.064},
    {"Cuota Ded.", Alineacion::Derecha, 0.064},   {"Imp. Total", Alineacion::Derecha, 0.064},
    {"C. R", Alineacion::Centro, 0.047},          {"Tipo ID", Alineacion::Centro, 0.047},
    {"País", Alineacion::Centro, 0.047},          {"No Suj", Alineacion::Centro, 0.047},
    {"Suj", Alineacion::Centro, 0.047},           {"Suj Ex", Alineacion::Centro, 0.047},
}};

// Líneas del desglose con la causa de exención y con el tipo no exento, en el orden de la vista.
constexpr std::array<std::pair<const char*, const char*>, 3> kExentas = {{
    {"DETEM02DESGLOSEFACTURASUJETAEXENTA", "DETEMSUJEX01DETALLEXENTACAUSAEXENCION"},
    {"DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA", "DETEMPSSUEX01DETALLEEXENTACAUSAEXENCION"},
    {"DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA", "DETEMENSUEX01DETALLEEXENTACAUSAEXENCION"},
}};
// Pairs each detail-line collection with the member that holds its non-exempt type, as kExentas
// does. The values are joined with commas into column 16.
constexpr std::array<std::pair<const char*, const char*>, 3> kNoExentas = {{
    {"DETEM03DESGLOSEFACTURASUJETANOEXENTA", "DETEMSUJNOEX01TIPONOEXENTA"},
    {"DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA", "DETEMPSSUJNOEX01TIPONOEXENTA"},
    {"DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA", "DETEMENSUNOEX01TIPONOEXENTA"},
}};
// Flags read on each detail. If any of them equals 1, the invoice gets "SI" in column 15;
// otherwise that cell stays empty.
constexpr std::array<const char*, 9> kMarcasNoSujeta = {
    "DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene",
    "DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROSTiene",
    "DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene",
    "DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROSTiene",
    "DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROSTiene",
    "DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene",
    "DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROSTiene",
    "DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROSTiene",
    "DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene",
};

// Used for the three amount columns, 9 to 11, after the member is converted with CDbl.
constexpr const char* kFormatoImporte = "###,###,###,##0.00";

// Reads a member by name through the variant's object, so objeto must hold an object.
vb::Variant Miembro(const vb::Variant& objeto, const char* nombre) { return objeto.ComoObjeto()->Leer(nombre); }
std::string Texto(const vb::Variant& objeto, const char* nombre) { return vb::CStr(Miembro(objeto, nombre)); }

// Builds a comma list with no leading comma. A list that is empty or only blanks is replaced
// rather than appended to, so "", "E1", "E2" gives "E1,E2". Repeated values are kept.
void AnadirALista(std::string& lista, const std::string& elemento) {
  if (vb::Trim(lista).empty()) lista = elemento;
  else lista += "," + elemento;
}

// Index of the last visible column. Both functions use it, so the header and the rows always cover
// the same 12 or 18 columns.
int UltimaColumna() { return ElPrograma().VerColumnasExtraEmitidas ? 17 : 11; }

}  // namespace

void MostrarEmitidasEnRejilla(ventana::FrmSII& v) {
  try {
    ventana::Rejilla& g = v.FX1;
    const int ultima = UltimaColumna();
    // The column count is set before any header is written, so each TextMatrix call falls inside
    // the grid.
    g.Cols(ultima + 1);
    for (int c = 0; c <= ultima; ++c) {
      const ColumnaEmitida& col = kColumnas[static_cast<size_t>(c)];
      g.TextMatrix(0, c, col.rotulo);
      g.ColAlignment(c, col.alineacion);
      g.ColWidth(c, static_cast<int>(std::lround(v.anchoVentana * col.parte)));
    }
  } catch (const vb::VbError&) {
    // El original sale sin decir nada: las columnas ya puestas se quedan así.
  }
}

void MostrarFilaEmitida(ventana::FrmSII& v) {
  const auto& coleccion = ElPrograma().ColeccionEmitidas;
  // With no collection, the function returns without touching the grid.
  if (!coleccion) return;
  ventana::Rejilla& g = v.FX1;
  const int ultima = UltimaColumna();
  vb::PasoAPaso paso = PasosConAviso();
  // fila counts displayed rows, not records. It is incremented before use, so the first invoice
  // lands in row 1, under the header.
  int fila = 0;
  for (const vb::Variant& r : *coleccion) {
    ++fila;
    // Each cell is written in its own step, tagged with the given number. The value lambda runs
    // inside that step, so an error while reading a member is reported under that cell's number.
    auto celda = [&](int linea, int c, auto valor) { paso(linea, [&] { g.TextMatrix(fila, c, valor()); }); };
    celda(10, 0, [&] { return Texto(r, "COLEM01PERIODOLIQUIDACIONEJERCICIO"); });
    celda(11, 1, [&] { return Texto(r, "COLEM02PERIODOLIQUIDACIONPERIODO"); });
    celda(12, 2, [&] { return Texto(r, "COLEM06FECHAEXPEDICIONFACTURAEMISOR"); });
    celda(13, 3, [&] { return Texto(r, "COLEM24FACTURAEXPEDIDAREFEXTERNA"); });
    // Falls back to the other-ID member when the NIF is empty or only spaces.
    celda(14, 4, [&] {
      const std::string nif = Texto(r, "COLEM42FACTURAEXPEDIDACONTRAPARTENIF");
      return vb::Trim(nif).empty() ? Texto(r, "COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID") : nif;
    });
    celda(15, 5, [&] { return Texto(r, "COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON"); });
    celda(16, 6, [&] { return Texto(r, "COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION"); });
    celda(17, 7, [&] { return Texto(r, "COLEM04NUMSERIEFACTURAEMISOR"); });
    celda(18, 8, [&] { return Texto(r, "COLEM07FACTURAEXPEDIDATIPOFACTURA"); });
    auto importe = [&](const char* nombre) { return vb::FormatoNumero(vb::CDbl(Miembro(r, nombre)), kFormatoImporte); };
    celda(19, 9, [&] { return importe("COLEM47BASETOTAL"); });
    celda(20, 10, [&] { return importe("COLEM46CUOTADEDUCIBLE"); });
    celda(21, 11, [&] { return importe("COLEM21FACTURAEXPEDIDAIMPORTETOTAL"); });
    g.Row = fila;

    // Columns 12–17 exist only in the 18-column layout, so they are filled only then.
    if (ultima == 17) {
      celda(30, 12, [&] { return Texto(r, "COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA"); });
      celda(31, 13, [&] { return Texto(r, "COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE"); });
      celda(32, 14, [&] { return Texto(r, "COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS"); });
      // Declared inside the record loop, so each invoice starts with empty lists.
      std::string exentas, noExentas, noSujeta;
      paso(33, [&] {
        // Every detail of the invoice adds to the lists, in kExentas and kNoExentas order. With
        // two details, the first detail's values come first.
        for (const vb::Variant& d : *Miembro(r, "COLEMITIDASDETALLES").ComoColeccion()) {
          for (const auto& [lineas, causa] : kExentas)
            for (const vb::Variant& l : *Miembro(d, lineas).ComoColeccion()) AnadirALista(exentas, Texto(l, causa));
          for (const auto& [lineas, tipo] : kNoExentas)
            for (const vb::Variant& l : *Miembro(d, lineas).ComoColeccion()) AnadirALista(noExentas, Texto(l, tipo));
          for (const char* marca : kMarcasNoSujeta)
            if (vb::CDbl(Miembro(d, marca)) == 1) noSujeta = "SI";
        }
      });
      // Written after the step with whatever the three strings hold at that point.
      g.TextMatrix(fila, 15, noSujeta);
      g.TextMatrix(fila, 16, noExentas);
      g.TextMatrix(fila, 17, exentas);
    }

    // Color de la fila por nivel; el nivel 4 no se muestra y deja su fila a la siguiente.
    int32_t nivel = 0;
    // nivel stays 0 unless this step assigns it. A value of 0, or any value outside 1–4, leaves
    // the row shown with its default colour.
    paso(40, [&] { nivel = vb::CLng(Miembro(r, "COLEM00ESTADOFACTURA")); });
    // Indexed directly by level. Entry 0 is never read, because only levels 1–3 reach the lookup.
    const uint32_t colores[4] = {0, kColorAviso, kColorError, kColorErrorGrave};
    if (nivel >= 1 && nivel <= 3) {
      for (int c = 0; c <= ultima; ++c) {
        g.Col = c;
        g.CellBackColor(fila, c, colores[nivel]);
      }
    } else if (nivel == 4) {
      for (int c = 0; c <= ultima; ++c) g.TextMatrix(fila, c, "");
      --fila;
    }
  }
}

}  // namespace vistas
