// Consultas de un registro de la tabla de estados: CSV, error e histórico.
#include "views/ConsultasRegistro.h"

#include <cctype>
#include <functional>

#include "common/AvisoErrorComun.h"
#include "common/Configuracion.h"
#include "common/Documentos.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"
#include "views/TablasEmpresa.h"
#include "views/PasosVista.h"

namespace vistas {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

// Fallback server: used when the "ServidorCotejoCSV" setting is missing or blank. Trailing slashes
// are trimmed in DireccionCotejoCSV, so joining it with kRutaCotejo (which starts with "/") gives
// exactly one slash.
constexpr const char* kServidorCotejo = "https://www2.agenciatributaria.gob.es";
constexpr const char* kRutaCotejo = "/L/inwinvoc/es.aeat.dit.adu.eeca.catalogo.VisualizaSc?COMPLETA=NO&ORIGEN=D&CSV=";
const std::string kSalto = "\r\n";

// The field is trimmed after conversion, so a field holding only blanks counts as empty in every
// check in this file.
std::string Campo(HostTable& t, int16_t n) { return vb::Trim(vb::CStr(t.Field(n))); }

void Informar(const std::string& texto) { ui::MsgBox(texto, ui::vbInformation, "Velmorix SII"); }

// Abre la tabla, selecciona y corre el cuerpo; cada paso que falla se dice y se sigue.
void ConTabla(const Filtro& f, const std::function<void(HostTable&)>& cuerpo) {
  // The table is closed after both steps whether or not either one failed. PasosConAviso steps
  // report their failure and do not pass it on.
  vb::PasoAPaso paso = PasosConAviso();
  HostTable t;
  paso(10, [&] {
    AbrirTablaEstados(t);
    t.SetFilter(f);
  });
  paso(20, [&] { cuerpo(t); });
  t.Close();
}

// Una caja por registro: la nota de anulación, si no el histórico, si no que no hay nada.
void NotaOHistorico(HostTable& t) {
  // Shows one box per matching record. With no matching record nothing is shown at all: the "no
  // information" text appears only for a record whose note and history are both empty.
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    const std::string nota = Campo(t, 97), historico = Campo(t, 96);
    Informar(!nota.empty() ? nota : !historico.empty() ? historico : "No se dispone de información histórica de esta factura");
  }
}

void AbrirPagina(const std::string& csv) { AbrirDocumento(DireccionCotejoCSV(csv)); }

}  // namespace

// Each byte is encoded separately, so a multi-byte character becomes several %XX groups. Taking
// the byte as unsigned char keeps the isalnum argument and the nibble shifts non-negative.
// Example: "A B/" gives "A%20B%2F", since space is 0x20 (high nibble 2, low 0) and '/' is 0x2F.
std::string CodificarValorUrl(const std::string& valor) {
  static const char* kHex = "0123456789ABCDEF";
  std::string r;
  for (unsigned char c : valor) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  return r;
}

std::string DireccionCotejoCSV(const std::string& csv) {
  // Both a missing setting and one that is blank after Trim fall back to kServidorCotejo.
  std::string servidor = vb::Trim(LeerConfiguracion("ServidorCotejoCSV", ElPrograma().NifEmpresa, kServidorCotejo, "SII"));
  if (servidor.empty()) servidor = kServidorCotejo;
  while (!servidor.empty() && servidor.back() == '/') servidor.pop_back();
  return servidor + kRutaCotejo + CodificarValorUrl(csv);
}

void ConsultarAnulacion(const std::string& estado, const std::string& nif, const std::string& fecha,
                        const std::string& numero) {
  // The date is normalised to dd/mm/yy so it compares equal to the stored operation date. For
  // example, a date read as 5 March 2024 becomes "05/03/24".
  std::string dia = fecha;
  try {
    dia = vb::FormatoFecha(vb::CDate(vb::Variant(fecha)), "dd/mm/yy");
  } catch (const vb::VbError&) {
    // Una fecha que no se lee se busca tal cual: no encontrará nada.
  }
  // A record is listed only if all four fields match exactly.
  const Filtro f = Filtro::Campo(envio::kEstado)
                       .Igual(estado)
                       .Y(Filtro::Campo(envio::kNif).Igual(nif))
                       .Y(Filtro::Campo(envio::kFechaOperacion).Igual(dia))
                       .Y(Filtro::Campo(envio::kNumeroFactura).Igual(numero));
  ConTabla(f, NotaOHistorico);
}

void ConsultarAnulacionEmitida(const std::string& id) {
  // Un solo paso: el primer fallo se dice (sin caja en desatendido) y la consulta acaba.
  vb::PasoAPaso paso = PasosConAviso();
  HostTable t;
  paso(10, [&] {
    AbrirTablaEstados(t);
    t.SetFilter(Filtro::Campo(envio::kId).Igual(id));
    NotaOHistorico(t);
  });
  // Reached even when step 10 failed, so the table is always closed.
  t.Close();
}

void ConsultarCSV(const std::string& id) {
  ConTabla(Filtro::Campo(envio::kId).Igual(id), [](HostTable& t) {
    // Zero or a negative count both mean there is nothing to open.
    if (t.RecordCount() <= 0) {
      Informar("No ha sido posible encontrar el CSV asociado a este registro. Por favor verifique que el registro está "
               "presentado en la hacienda.");
      return;
    }
    t.MoveFirst();
    // Opens one page for each change of CSV value: empty values and a repeat of the value just
    // opened are skipped. The loop starts again at the first record, which is skipped as equal to
    // `actual`. Records A, A, B, A open pages A, B, A.
    std::string actual = Campo(t, 93);
    bool abierta = false;
    if (!actual.empty()) {
      AbrirPagina(actual);
      abierta = true;
    }
    for (; !t.Eof(); t.MoveNext()) {
      const std::string csv = Campo(t, 93);
      if (csv.empty() || csv == actual) continue;
      actual = csv;
      AbrirPagina(actual);
      abierta = true;
    }
    // Only reached when every record's CSV was empty.
    if (!abierta) Informar("No ha sido posible encontrar el CSV asociado a este registro.");
  });
}

void ConsultarError(const std::string& id) {
  ConTabla(Filtro::Campo(envio::kId).Igual(id), [](HostTable& t) {
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      const std::string error = Campo(t, 94), csv = Campo(t, 93);
      // Records without an error text are skipped silently. When a record has a CSV, the box
      // offers to open its page.
      if (error.empty()) continue;
      const std::string texto = "La Factura Nº: " + Campo(t, 8) + " tiene como error:" + kSalto + error;
      if (csv.empty()) {
        Informar(texto);
      } else if (ui::MsgBox(texto + kSalto + kSalto + "¿Desea Consultar el CSV de dicha factura?",
                            ui::vbYesNo + ui::vbInformation, "Velmorix SII") == ui::vbYes) {
        AbrirPagina(csv);
      }
    }
  });
}

}  // namespace vistas
