// Carga de la rejilla principal desde la tabla de estados SII. Mirar la rejilla nunca escribe en
// la tabla: el cambio de "&" por "Y" de los textos es sólo para verlos.
#include "views/RejillaEstados.h"

#include <array>
#include <map>

#include "shared/LogControl.h"
#include "common/ConversionesTexto.h"
#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/ControlCobrosMetalico.h"
#include "otherbooks/RejillaCobrosMetalico.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"
#include "views/BusquedaRejilla.h"
#include "views/RejillaEmitidas.h"
#include "views/TablasEmpresa.h"

namespace vistas {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

// Positions in v.Libroregistro that select the special layouts: issued invoices on the pending
// tab, and cash collections.
constexpr int kLibroEmitidas = 0;
constexpr int kLibroCobros = 4;

std::string Campo(HostTable& t, int16_t n) { return vb::CStr(t.Field(n)); }

// Texto para ver: "&AMP;" y, si no lo hay, "&" se leen como "Y" (sin tocar lo guardado).
std::string SinAmpersand(const std::string& texto) {
  // "&AMP;" is checked first so that the entity becomes a single "Y" and not "YAMP;". Example: "A
  // &AMP; B" and "A & B" both read "A Y B".
  if (texto.find("&AMP;") != std::string::npos) return vb::Replace(texto, "&AMP;", "Y");
  if (texto.find('&') != std::string::npos) return vb::Replace(texto, "&", "Y");
  return texto;
}

// Letra S/R/T/C de cada ID SII del libro de la empresa; el primer apunte leído manda.
std::map<std::string, std::string> MapaLetras() {
  std::map<std::string, std::string> mapa;
  HostTable libro;
  const Programa& p = ElPrograma();
  // If the book fails to open, the map comes back empty, and LetraDelLibro then lets every record
  // through.
  if (!libro.Open(libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa))) return mapa;
  for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) {
    const std::string id = vb::UCase(vb::Trim(Campo(libro, libroiva::kIdSii)));
    // Keys are trimmed and upper-cased. Blank IDs are skipped, and emplace keeps the first letter
    // seen for a repeated ID.
    if (!id.empty()) mapa.emplace(id, Campo(libro, libroiva::kLetra));
  }
  return mapa;
}

// The lookup upper-cases the ID but does not trim it, so callers pass it already trimmed. Example:
// letter "S" with "RSFGVW" passes, letter "C" does not.
bool LetraDelLibro(const std::map<std::string, std::string>& mapa, const std::string& id, const std::string& letras) {
  auto it = mapa.find(vb::UCase(id));
  if (it == mapa.end() || it->second.empty()) return true;  // sin apunte en el libro: se lista
  return letras.find(it->second) != std::string::npos;
}

// Histórico de los cobros en metálico presentados: diez columnas, sin periodo ni páginas.
void HistoricoCobros(ventana::FrmSII& v, int estado) {
  ventana::Rejilla& g = v.FX1;
  // Clear and Rows(1) leave only the header before the ten-column layout is applied.
  g.Clear();
  g.Rows(1);
  cobrosmetalico::ConfigurarGridHistoricoCobrosMetalico(v);
  HostTable t;
  AbrirTablaEstados(t);
  // Selects by control book and tab state only, with no period filter, so every period is listed.
  t.SetFilter(Filtro::Campo(envio::kLibroRegistro)
                  .Igual(std::string(cobrosmetalico::kLibroControl))
                  .Y(Filtro::Campo(envio::kEstado).Igual(v.EstadosPestanas[static_cast<size_t>(estado)])));
  // Presized to the header plus one row per record; Rows(fila) at the end trims it.
  g.Rows(static_cast<int>(t.RecordCount()) + 1);
  g.Redraw = false;
  int fila = 1;
  for (t.MoveFirst(); !t.Eof(); t.MoveNext(), ++fila) {
    const std::string id = vb::Trim(Campo(t, 1));
    // El almacén de la respuesta escribe el tipo de identificación en el campo 22 y el país en el 23:
    // cada uno va bajo su título (antes el tipo salía bajo "Pais" y el país bajo "ID Tipo").
    const std::string tipo = vb::Trim(Campo(t, 22));
    // When an ID type is present, the ID goes to column 7 and the country to column 5. Without
    // one, the ID goes to column 4 and columns 5 and 7 stay blank.
    const bool otro = !tipo.empty();
    const std::array<std::string, 10> celdas = {vb::Trim(Campo(t, 2)), vb::Trim(Campo(t, 11)), vb::Trim(Campo(t, 9)),
                                                vb::Trim(Campo(t, 3)), otro ? "" : id, otro ? vb::Trim(Campo(t, 23)) : "",
                                                tipo, otro ? id : "",
                                                vb::Trim(Campo(t, 7)), vb::Trim(Campo(t, 96))};
    for (int c = 0; c < 10; ++c) g.TextMatrix(fila, c, celdas[static_cast<size_t>(c)]);
  }
  t.Close();
  g.Rows(fila);
  g.Redraw = true;
  // The count shown is the number of rows minus the header.
  v.panel[0] = std::to_string(g.Rows() - 1) + " Documentos " + v.rotulosPestanas[static_cast<size_t>(estado)];
}

}  // namespace

std::string IdDeFila(const ventana::Rejilla& g, int fila) {
  // Column 32 holds the ID only in the complete layout. Comparing in upper case also catches the
  // lower-case state that tab 5 writes, so "correcto" returns "".
  if (g.Cols() > 32) return vb::Trim(g.TextMatrix(fila, 32));
  const std::string id = vb::Trim(g.TextMatrix(fila, 0));
  static constexpr const char* kTapados[] = {"ANULADO", "CORRECTO", "INCORRECTO", "ACEPTADOCONERRORES"};
  for (const char* t : kTapados)
    if (vb::UCase(id) == t) return {};
  return id;
}

// Regime 1 gives the VAT letters; any other value gives the second set.
std::string LetrasDelRegimen(int regimen) { return regimen == 1 ? "RSFGVW" : "CTIAKLXY"; }

void CargaVistas::Leer_Facturas(ventana::FrmSII& v, int estado, bool buscando) {
  Programa& p = ElPrograma();
  ventana::Rejilla& g = v.FX1;
  const size_t e = static_cast<size_t>(estado);
  const std::string caption = vb::Trim(v.Libroregistro.texto);
  const int libro = v.Libroregistro.indice;
  // Step failure handler. It logs the step number with its context, turns redraw back on, shows
  // the error only outside automatic mode, and clears the error.
  auto manejador = [&](int linea) {
    LogControl_RegistrarError("sii.data.invoices.load.failed", "sii.data", "FrmSII", "Leer_Facturas",
                              "read-and-render-invoices", linea,
                              std::string("automatico=") + envio::TextoBooleano(p.ModoAutomatico) +
                                  "; estado=" + std::to_string(estado) + "; buscando=" + envio::TextoBooleano(buscando) +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    g.Redraw = true;
    if (!p.ModoAutomatico)
      ui::MsgBox(std::to_string(vb::Err().Number) + "\r\n\r\n" + vb::Err().Description, ui::vbOKOnly, "Velmorix SII");
    vb::Err().Clear();
  };
  vb::PasoAPaso paso(manejador);
  auto terminar = [&] {
    v.esperando = false;
    v.Habilitabotones();
  };

  // 1. Inicio.
  int fila = 1;
  v.esperando = true;
  v.Deshabilitabotones();
  const std::string letras = LetrasDelRegimen(p.RegimenSeleccionado);
  // true gives the 29-column layout with ID copies in columns 30–32; false gives 19 columns.
  bool completa = true;  // 29 columnas
  const std::string periodoCombo = v.Toolbar1.combo[1].texto;

  HostTable t;
  std::string textoBuscado;
  if (buscando) {
    // Búsqueda: diálogo, disposición y selección en todos los campos.
    const BusquedasRecientes recientes = CargarRecientes();
    if (!PedirTextoBusqueda(recientes, textoBuscado)) return terminar();
    // A search on tabs 1 and 4 uses the 19-column layout.
    completa = !(estado == 1 || estado == 4);
    v.Configura_Flex(false, !completa, false);
    g.Clear();
    // An empty search reloads the tab normally. terminar runs first, and the recursive call
    // disables the buttons again.
    if (vb::Trim(textoBuscado).empty()) {
      terminar();
      return Leer_Facturas(v, estado, false);
    }
    if (vb::Len(textoBuscado) < 3) {
      ui::MsgBox("Texto a buscar debe tener por lo menos tres caracteres", ui::vbInformation, "Buscar");
      return terminar();
    }
    RecordarBusqueda(recientes, textoBuscado);
    // Selects every record that contains the text in any field. Book, state and period are checked
    // per record in step 8.
    if (!paso(70, [&] {
          AbrirTablaEstados(t);
          t.SetFilter(Filtro::TodosLosCamposContienen(textoBuscado));
        }))
      return terminar();
  } else {
    // 3. Disposición por pestaña y libro.
    if (libro == kLibroCobros && estado != 0) {
      paso(30, [&] { HistoricoCobros(v, estado); });
      return terminar();
    }
    // Tabs 1, 4 and 5 use 19 columns. Tab 0 returns right after the layout, because its rows come
    // from elsewhere.
    if (estado == 1 || estado == 4 || estado == 5) {
      completa = false;
      v.Configura_Flex(false, true, false);
    } else if (estado == 0 && libro == kLibroEmitidas) {
      MostrarEmitidasEnRejilla(v);
      g.Rows(1);
    } else if (estado == 0 && libro == kLibroCobros) {
      cobrosmetalico::ConfigurarGridCobrosMetalico(v);
      g.Rows(1);
    } else {
      v.Configura_Flex(false, false, false);
      g.Rows(1);
    }
    // 4. "Pendientes" la llenan los lectores del libro.
    if (estado == 0) return terminar();

    // 5-6. Selección por libro, estado y periodo.
    // Sólo las pestañas que seleccionan por periodo ("Correcto" y "Todas") ponen el mes en curso en
    // una lista vacía; "Anulado" usa la lista tal cual y las demás no miran el periodo.
    std::string periodo = periodoCombo;
    // Only tabs 1 and 5 fill an empty period with the current month, and they write it back to the
    // combo. Example: in May it becomes "05".
    if (periodo.empty() && (estado == 1 || estado == 5)) {
      periodo = vb::FormatoNumero(vb::Now().Mes(), "00");
      v.Toolbar1.combo[1].texto = periodo;
    }
    // Filters by book caption, adds the tab state when it is not empty, and adds the period on
    // tabs 1, 4 and 5. Tab 5 is ordered by state and operation date, tab 2 by operation date. If
    // the step fails, the load ends.
    if (!paso(50, [&] {
          AbrirTablaEstados(t);
          Filtro f = Filtro::Campo(envio::kLibroRegistro).Igual(caption);
          const std::string est = v.EstadosPestanas[e];
          if (!est.empty()) f = f.Y(Filtro::Campo(envio::kEstado).Igual(est));
          if (estado == 1 || estado == 4 || estado == 5) f = f.Y(Filtro::Campo(envio::kPeriodo).Igual(periodo));
          t.SetFilter(f);
          if (estado == 5) t.SetIndex("ESTADO+FECHA OPERACION");
          else if (estado == 2) t.SetIndex("FECHA OPERACION");
        }))
      return terminar();
  }

  // 7. Preparación del recorrido.
  const int ultimaColumna = completa ? 29 : 19;
  // The complete layout stops sooner, at 9990 rows instead of 13000.
  const int limite = completa ? kMaximoFilasCompletas : kMaximoFilas;
  long n = 0;
  std::map<std::string, std::string> letrasPorId;
  std::array<int16_t, 30> tipos{};
  // The letter map is read only when there are records. Up to kMaximoFilas records, the grid gets
  // n+2 rows and no paging. Beyond that, it gets one page and the paging toolbar.
  paso(71, [&] {
    t.MoveFirst();
    n = t.RecordCount();
    if (n > 0) letrasPorId = MapaLetras();
    if (n <= kMaximoFilas) {
      g.Rows(static_cast<int>(n) + 2);
      v.ToolbarmovVisible = false;
    } else {
      g.Rows(kMaximoFilas);
      v.TotalRegistros = static_cast<int32_t>(n);
      v.ToolbarmovVisible = true;
    }
    // Skips the first InicioPagina records to reach the current page, stopping early at Eof.
    for (int32_t k = 0; k < v.InicioPagina && !t.Eof(); ++k) t.MoveNext();
    // Field types are cached once per column, so the record loop does not query them. Column 0 is
    // filled separately.
    for (int c = 1; c <= ultimaColumna; ++c)
      tipos[static_cast<size_t>(c)] = HostTable::FieldVarType(t.FieldKind(static_cast<int16_t>(c)));
    g.Redraw = false;
    GaugeBas_Dibujar(-1);
  });

  // 8. Recorrido.
  const std::string estadoPestana = vb::UCase(v.EstadosPestanas[e]);
  // Periods are compared as numbers, so "5" and "05" match during a search.
  const double periodoBuscado = vb::Val(periodoCombo);
  long recorridos = 0;
  while (!t.Eof()) {
    bool mostrar = true;
    paso(81, [&] {
      if (buscando) {
        // A search selects across all fields, so book, state and, in the 19-column layout only,
        // period are checked here, case-insensitively.
        mostrar = vb::UCase(vb::Trim(Campo(t, envio::kLibroRegistro))) == vb::UCase(caption) &&
                  vb::UCase(vb::Trim(Campo(t, envio::kEstado))) == estadoPestana &&
                  (completa || vb::Val(Campo(t, envio::kPeriodo)) == periodoBuscado);
      }
      const bool anulada = vb::Val(Campo(t, envio::kAnulada)) != 0;
      // Annulled records are hidden except on tabs 4 and 5.
      if (mostrar && estado != 5 && estado != 4 && anulada) mostrar = false;
      if (mostrar) mostrar = LetraDelLibro(letrasPorId, vb::Trim(Campo(t, envio::kId)), letras);
    });
    if (mostrar) {
      for (int c = 1; c <= ultimaColumna; ++c) {
        paso(84, [&] {
          if (fila >= g.Rows()) g.Rows(fila + 1);
          const std::string valor = Campo(t, static_cast<int16_t>(c));
          // Fields with cached type code 7 are parsed with TextoANumero and shown with two
          // decimals. Other fields are trimmed, with "&" shown as "Y".
          if (tipos[static_cast<size_t>(c)] == 7)
            g.TextMatrix(fila, c, vb::FormatoNumero(TextoANumero(std::string_view(valor)), "###,###,##0.00"));
          else
            g.TextMatrix(fila, c, vb::Trim(SinAmpersand(valor)));
        });
      }
      paso(85, [&] {
        const std::string id = vb::Trim(Campo(t, envio::kId));
        g.TextMatrix(fila, 0, id);
        // El ID va también con la fila: "ANULADO" o el estado lo tapan en la columna 0.
        g.RowData(fila, id);
        // Only tab 1 shows the response date, in column 19, as dd/mm/yyyy, or blank when there is
        // none.
        if (estado == 1) {
          const std::string respuesta = vb::Trim(Campo(t, envio::kFechaRespuesta));
          g.TextMatrix(fila, 19, respuesta.empty() ? "" : vb::FormatoFecha(vb::CDate(respuesta), "dd/mm/yyyy"));
        }
        // "ANULADO" takes priority in column 0. Otherwise, tab 5 shows the lower-case state there.
        if (vb::Val(Campo(t, envio::kAnulada)) == 1 || vb::UCase(vb::Trim(Campo(t, envio::kEstado))) == "ANULADO")
          g.TextMatrix(fila, 0, "ANULADO");
        else if (estado == 5)
          g.TextMatrix(fila, 0, vb::LCase(vb::Trim(Campo(t, envio::kEstado))));
        if (completa) {
          g.TextMatrix(fila, 30, id);
          g.TextMatrix(fila, 31, vb::Trim(Campo(t, 94)));
          g.TextMatrix(fila, 32, id);
        }
      });
      ++fila;
      // Before this comparison fila has already moved one past the last written row. Reaching the
      // page size or the layout limit shows a message, resets the gauge and stops.
      if (fila == kMaximoFilas || fila == limite) {
        ui::MsgBox("Se estan visualizando " + std::to_string(fila) + " Documentos.", ui::vbOKOnly, "Velmorix SII");
        GaugeBas_Dibujar(0);
        break;
      }
    }
    t.MoveNext();
    // Progress is redrawn every 50 records scanned, hidden ones included, against the total n.
    if (++recorridos % 50 == 0) GaugeBas_Dibujar(static_cast<int32_t>(recorridos), static_cast<double>(n));
  }

  // 9. Fin.
  GaugeBas_Dibujar(0);
  t.Close();
  // Trims the presized rows that were not used, keeping the header plus the written rows.
  g.Rows(fila);
  g.Redraw = true;
  v.panel[0] = std::to_string(g.Rows() - 1) + " Documentos " + v.rotulosPestanas[e];
  terminar();
}

}  // namespace vistas
