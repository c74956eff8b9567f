// Claves de régimen de emitidas. Cada tabla de decisión es una lista de filas (condición sobre
// las banderas y la letra, tres claves); gana la primera fila cuya condición se cumple.
#include "issued/ClavesRegimen.h"

#include <array>
#include <span>

#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "issued/ListasClaves.h"
#include "issued/RegistrosEmitidas.h"
#include "vb/Texto.h"

namespace {

using emitidas::EnClaves;
using B = BanderasRegimen;

// Letra de IGIC: aparece en "CIKY"; una letra vacía también cuenta.
bool EsLetraIGIC(const std::string& letra) { return vb::InStr("CIKY", letra) > 0; }

// One row of a decision table: a test on the company flags and on whether the book letter counts
// as IGIC, plus the three keys to write when the test holds. Row order is the priority, so a
// narrower combination must come before the broader rows it overlaps.
struct Fila {
  bool (*cumple)(const B& b, bool letraIGIC);
  const char* principal;
  const char* adicional1;
  const char* adicional2;
};

// The IGIC test on the letter is worked out once and passed to every row. The first matching row
// overwrites all three keys, empty ones included. Every table here ends in an always-true row, so
// some row always assigns. For example, with letter "K" and none of the IVA rows above it
// matching, kGeneralIVA gives "08", "01", "".
void Aplicar(std::span<const Fila> tabla, const B& b, const std::string& letra, ClavesLinea& claves) {
  const bool igic = EsLetraIGIC(letra);
  for (const Fila& f : tabla) {
    if (!f.cumple(b, igic)) continue;
    claves = {f.principal, f.adicional1, f.adicional2};
    return;
  }
}

// Tabla A, empresa de IVA.
const Fila kGeneralIVA[] = {
    {[](const B& b, bool) { return b.CriterioCaja2 && b.EsAgenciaViajes; }, "07", "05", "01"},
    {[](const B& b, bool) { return b.CriterioCaja2 && b.EsArteAntiguedades; }, "07", "03", "01"},
    {[](const B& b, bool) { return b.CriterioCaja2; }, "07", "01", ""},
    {[](const B& b, bool) { return b.EsAgenciaViajes && b.EsEntidadesIVA; }, "05", "06", "01"},
    {[](const B& b, bool l) { return b.EsAgenciaViajes && l; }, "05", "08", "01"},
    {[](const B& b, bool) { return b.EsAgenciaViajes; }, "05", "01", ""},
    {[](const B& b, bool) { return b.EsArteAntiguedades; }, "03", "", ""},
    {[](const B& b, bool) { return b.EsEntidadesIVA; }, "06", "", ""},
    {[](const B& b, bool) { return b.EsOroInversion; }, "04", "", ""},
    {[](const B&, bool l) { return l; }, "08", "01", ""},
    {[](const B&, bool) { return true; }, "01", "", ""},
};

// Tabla A, empresa de IGIC.
const Fila kGeneralIGIC[] = {
    {[](const B& b, bool) { return b.CriterioCaja2 && b.EsAgenciaViajes && b.EsComercianteMinorista; }, "07", "05", "17"},
    {[](const B& b, bool) { return b.CriterioCaja2 && b.EsAgenciaViajes; }, "07", "05", "01"},
    {[](const B& b, bool) { return b.CriterioCaja2 && b.EsComercianteMinorista; }, "07", "01", "17"},
    {[](const B& b, bool) { return b.CriterioCaja2 && b.EsArteAntiguedades; }, "07", "03", "01"},
    {[](const B& b, bool) { return b.CriterioCaja2; }, "07", "01", ""},
    {[](const B& b, bool) { return b.EsAgenciaViajes && b.EsComercianteMinorista; }, "05", "01", "17"},
    {[](const B& b, bool) { return b.EsAgenciaViajes; }, "05", "01", ""},
    {[](const B& b, bool) { return b.EsPequenoEmpresario && b.EsComercianteMinorista; }, "18", "17", ""},
    {[](const B& b, bool) { return b.EsPequenoEmpresario; }, "19", "", ""},
    {[](const B& b, bool) { return b.EsComercianteMinorista; }, "01", "17", ""},
    {[](const B& b, bool) { return b.EsArteAntiguedades; }, "03", "01", ""},
    {[](const B& b, bool) { return b.EsOroInversion; }, "04", "", ""},
    {[](const B& b, bool) { return b.EsEntidadesIGIC; }, "06", "", ""},
    {[](const B&, bool l) { return !l; }, "08", "01", ""},
    {[](const B&, bool) { return true; }, "01", "", ""},
};

// Tabla B (clave "M"): la letra no cuenta.
const Fila kServiciosIVA[] = {
    {[](const B& b, bool) { return b.CriterioCaja2; }, "07", "15", ""},
    {[](const B& b, bool) { return b.EsEntidadesIVA; }, "06", "15", ""},
    {[](const B&, bool) { return true; }, "15", "", ""},
};
// This matches the IVA services table except for the small-entrepreneur row before the catch-all.
// Cash criterion is tested first, so it wins over entities and small entrepreneurs.
const Fila kServiciosIGIC[] = {
    {[](const B& b, bool) { return b.CriterioCaja2; }, "07", "15", ""},
    {[](const B& b, bool) { return b.EsEntidadesIGIC; }, "06", "15", ""},
    {[](const B& b, bool) { return b.EsPequenoEmpresario; }, "18", "15", ""},
    {[](const B&, bool) { return true; }, "15", "", ""},
};

// Tabla D (clave "W"): ni la empresa ni la letra cuentan.
const Fila kIntracomunitario[] = {
    {[](const B& b, bool) { return b.CriterioCaja2 && b.EsAgenciaViajes; }, "07", "05", "08"},
    {[](const B& b, bool) { return b.CriterioCaja2; }, "07", "08", ""},
    {[](const B& b, bool) { return b.EsAgenciaViajes; }, "05", "08", ""},
    {[](const B&, bool) { return true; }, "08", "01", ""},
};

// Tabla E (recargo de equivalencia), una fila por condición con las claves de letra de IGIC y
// de otra letra.
struct FilaRE {
  // The test sees only the flags; the letter afterwards picks which of the two key sets is copied.
  bool (*cumple)(const B& b);
  ClavesLinea letraIGIC;
  ClavesLinea otraLetra;
};
const FilaRE kREIVA[] = {
    {[](const B& b) { return b.CriterioCaja2 && b.EsAgenciaViajes; }, {"07", "05", "08"}, {"07", "05", "01"}},
    {[](const B& b) { return b.CriterioCaja2; }, {"07", "08", "01"}, {"07", "01", ""}},
    {[](const B& b) { return b.EsAgenciaViajes; }, {"05", "08", ""}, {"05", "01", ""}},
    {[](const B&) { return true; }, {"08", "01", ""}, {"01", "", ""}},
};
// For an IGIC company the non-IGIC column often adds "08". For example, with only
// EsComercianteMinorista set and letter "A", "A" is not found in "CIKY", so the keys are "08",
// "01", "17".
const FilaRE kREIGIC[] = {
    {[](const B& b) { return b.CriterioCaja2 && b.EsAgenciaViajes && b.EsComercianteMinorista; }, {"07", "05", "17"}, {"07", "05", "17"}},
    {[](const B& b) { return b.CriterioCaja2 && b.EsAgenciaViajes; }, {"07", "05", "01"}, {"07", "05", "08"}},
    {[](const B& b) { return b.CriterioCaja2 && b.EsComercianteMinorista; }, {"07", "01", "17"}, {"07", "01", "17"}},
    {[](const B& b) { return b.CriterioCaja2 && b.EsArteAntiguedades; }, {"07", "03", "01"}, {"07", "03", "01"}},
    {[](const B& b) { return b.CriterioCaja2; }, {"07", "01", ""}, {"07", "08", "01"}},
    {[](const B& b) { return b.EsAgenciaViajes && b.EsComercianteMinorista; }, {"05", "01", "17"}, {"05", "01", "17"}},
    {[](const B& b) { return b.EsAgenciaViajes; }, {"05", "01", ""}, {"05", "01", ""}},
    {[](const B& b) { return b.EsComercianteMinorista; }, {"01", "17", ""}, {"08", "01", "17"}},
    {[](const B& b) { return b.EsArteAntiguedades; }, {"03", "01", ""}, {"03", "01", ""}},
    {[](const B&) { return true; }, {"01", "", ""}, {"08", "01", ""}},
};

// Elección de la respuesta por la clave de operación (gana la primera fila).
enum class Respuesta { GeneralOClaseES, Fija, Servicios, CriterioCaja, Arrendamiento, GeneralSinBanderas, Intracomunitario, X5, RE };

// One group of operation keys and how its line keys are obtained. The two ClavesLinea fields are
// read only by the Fija and CriterioCaja answers.
struct FilaEleccion {
  emitidas::ListaClaves claves;
  Respuesta respuesta;
  ClavesLinea fija;       // Fija; con criterio de caja en CriterioCaja
  ClavesLinea sinCaja;    // CriterioCaja sin criterio de caja
};

// The search stops at the first group whose list contains the operation key. A key found in no
// group is handled like the first group, through the general table. An empty operation key with an
// empty class reaches this search and matches the "" entry of the first group.
const FilaEleccion kEleccion[] = {
    {{"", " ", "0", "A", "B", "C", "D", "D1", "D2", "D3", "D4", "D5", "DA", "DE", "DI", "ED", "EI", "EJ", "ER",
      "F", "G", "I", "IA", "IB", "IE", "II", "J", "JS", "K", "KS", "L", "LP", "O", "OA", "OE", "OI", "OT", "RD",
      "RS", "S", "S1", "S2", "S3", "S4", "S5", "U", "V", "X1", "X2", "X4", "X6", "X7", "X8", "Y1"},
     Respuesta::GeneralOClaseES, {}, {}},
    {{"OB", "DB"}, Respuesta::Fija, {"02", "", ""}, {}},
    {{"E", "JE"}, Respuesta::Fija, {"01", "02", ""}, {}},
    {{"H"}, Respuesta::Fija, {"04", "", ""}, {}},
    {{"M"}, Respuesta::Servicios, {}, {}},
    {{"N"}, Respuesta::CriterioCaja, {"07", "09", ""}, {"09", "", ""}},
    {{"P", "PI", "PS"}, Respuesta::Fija, {"01", "", ""}, {}},
    {{"Q", "QA"}, Respuesta::CriterioCaja, {"07", "03", "01"}, {"03", "01", ""}},
    {{"R", "DR"}, Respuesta::Arrendamiento, {}, {}},
    {{"RG"}, Respuesta::GeneralSinBanderas, {}, {}},
    {{"T"}, Respuesta::Fija, {"10", "", ""}, {}},
    {{"W"}, Respuesta::Intracomunitario, {}, {}},
    {{"X5"}, Respuesta::X5, {}, {}},
    {{"Y", "YS"}, Respuesta::RE, {}, {}},
    {{"OP", "ON"}, Respuesta::Fija, {"17", "", ""}, {}},
    {{"ES"}, Respuesta::Fija, {"02", "", ""}, {}},
};

// La regla X5: la tabla A y, en una empresa de IGIC, "01", "19".
void ReglaX5(const std::string& letra, const B& b, ClavesLinea& claves) {
  // The general table always runs first, so an IVA company keeps its result and an IGIC company
  // replaces it with "01", "19".
  ClavesRegimenOperacionGeneral(letra, b, claves);
  if (!b.EsEmpresaIVA) claves = {"01", "19", ""};
}

}  // namespace

// The flags are read from the program on every call. The brace order must follow the member order
// of BanderasRegimen, or flags land in the wrong fields.
BanderasRegimen BanderasDelPrograma() {
  const Programa& p = ElPrograma();
  return {p.EsEmpresaIVA,       p.CriterioCaja2,   p.EsAgenciaViajes,        p.EsArteAntiguedades, p.EsOroInversion,
          p.EsEntidadesIVA,     p.EsEntidadesIGIC, p.EsComercianteMinorista, p.EsPequenoEmpresario};
}

// The company type alone picks table A for IVA or for IGIC; the other flags and the letter are
// left to the rows.
void ClavesRegimenOperacionGeneral(const std::string& letraLibro, const BanderasRegimen& b, ClavesLinea& claves) {
  if (b.EsEmpresaIVA)
    Aplicar(kGeneralIVA, b, letraLibro, claves);
  else
    Aplicar(kGeneralIGIC, b, letraLibro, claves);
}

void ClavesRegimenCasoServicios(const std::string& letraLibro, const BanderasRegimen& b, ClavesLinea& claves) {
  if (b.EsEmpresaIVA)
    Aplicar(kServiciosIVA, b, letraLibro, claves);
  else
    Aplicar(kServiciosIGIC, b, letraLibro, claves);
}

// An IGIC company always gets "11", whatever the retention. For an IVA company, letter "I" with
// retention "15" gives "08", "11", "". Letter "A" with retention "0" gives "12", "", "".
void ClavesRegimenArrendamiento(const std::string& letraLibro, bool esEmpresaIVA, const std::string& retencion,
                                ClavesLinea& claves) {
  // Con retención (también negativa) el arrendamiento es "11"; sin ella, "12".
  const std::string claveArrendamiento = TextoANumero(std::string_view(retencion)) != 0 ? "11" : "12";
  if (!esEmpresaIVA)
    claves = {"11", "", ""};
  else if (EsLetraIGIC(letraLibro))
    claves = {"08", claveArrendamiento, ""};
  else
    claves = {claveArrendamiento, "", ""};
}

void ClavesRegimenCasoIntracomunitario(const std::string& letraLibro, const BanderasRegimen& b, ClavesLinea& claves) {
  Aplicar(kIntracomunitario, b, letraLibro, claves);
}

// This uses the same first-match rule as Aplicar, but on rows that carry two key sets, one chosen
// by the letter. Both RE tables end in an always-true row.
void ClavesRegimenCasoRE(const std::string& letraLibro, const BanderasRegimen& b, ClavesLinea& claves) {
  const bool igic = EsLetraIGIC(letraLibro);
  for (const FilaRE& f : (b.EsEmpresaIVA ? std::span<const FilaRE>(kREIVA) : std::span<const FilaRE>(kREIGIC))) {
    if (!f.cumple(b)) continue;
    claves = igic ? f.letraIGIC : f.otraLetra;
    return;
  }
}

// The flags are read once per line. The local keys start from the incoming values, but every path
// overwrites all three, so the result never depends on them. The retention is read only in the
// rental case.
void AsignarClavesRegimenEmitida(const std::string& letraLibro, const std::string& claveOperacion,
                                 const std::string& clase, std::string& principal, std::string& adicional1,
                                 std::string& adicional2, std::string& retencion) {
  const BanderasRegimen b = BanderasDelPrograma();
  ClavesLinea claves{principal, adicional1, adicional2};
  // With no operation key the class decides: "X5" and "Y" have their own rules and any other class
  // uses the general table.
  if (claveOperacion.empty() && !clase.empty()) {
    // Sin clave de operación decide la clase.
    if (clase == "X5")
      ReglaX5(letraLibro, b, claves);
    else if (clase == "Y")
      ClavesRegimenCasoRE(letraLibro, b, claves);
    else
      ClavesRegimenOperacionGeneral(letraLibro, b, claves);
  } else {
    const FilaEleccion* fila = nullptr;
    for (const FilaEleccion& f : kEleccion)
      if (EnClaves(claveOperacion, f.claves)) {
        fila = &f;
        break;
      }
    // An operation key found in no group (fila null) goes to the general table.
    switch (fila ? fila->respuesta : Respuesta::GeneralOClaseES) {
      case Respuesta::GeneralOClaseES:
        // Class "ES" gives "01", "02" only when the key is in the first group. For example, key
        // "A" with class "ES" gives "01", "02", "". An unknown key such as "ZZ" with class "ES"
        // still goes to the general table, because fila is null.
        if (fila && clase == "ES")
          claves = {"01", "02", ""};
        else
          ClavesRegimenOperacionGeneral(letraLibro, b, claves);  // también cualquier otra clave
        break;
      case Respuesta::Fija: claves = fila->fija; break;
      case Respuesta::Servicios: ClavesRegimenCasoServicios(letraLibro, b, claves); break;
      // With key "N", cash criterion gives "07", "09", ""; without it the result is "09", "", "".
      case Respuesta::CriterioCaja: claves = b.CriterioCaja2 ? fila->fija : fila->sinCaja; break;
      case Respuesta::Arrendamiento: ClavesRegimenArrendamiento(letraLibro, b.EsEmpresaIVA, retencion, claves); break;
      case Respuesta::GeneralSinBanderas: {
        // A default BanderasRegimen has every flag false except EsEmpresaIVA, which is then copied
        // from the company. Only the letter and the company type decide. For example, an IVA
        // company with letter "C" gives "08", "01", "". An IGIC company with letter "A" gives
        // "08", "01", "", and with letter "C" it gives "01", "", "".
        BanderasRegimen soloEmpresa;
        soloEmpresa.EsEmpresaIVA = b.EsEmpresaIVA;
        ClavesRegimenOperacionGeneral(letraLibro, soloEmpresa, claves);
        break;
      }
      case Respuesta::Intracomunitario: ClavesRegimenCasoIntracomunitario(letraLibro, b, claves); break;
      case Respuesta::X5: ReglaX5(letraLibro, b, claves); break;
      case Respuesta::RE: ClavesRegimenCasoRE(letraLibro, b, claves); break;
    }
  }
  // All three outputs are written back, so empty keys clear values the caller had before.
  principal = claves.principal;
  adicional1 = claves.adicional1;
  adicional2 = claves.adicional2;
}

void ComprobarConflictoRegimenes(COLEMITIDAS& registro, ListasIncidencias& listas, std::string& actual1,
                                 std::string& actual2, std::string& actual3, const std::string& nueva1,
                                 const std::string& nueva2, const std::string& nueva3, const std::string& prefijo,
                                 std::string& incidencia) {
  auto tomarNuevas = [&] {
    actual1 = nueva1;
    actual2 = nueva2;
    actual3 = nueva3;
  };
  // An invoice with no principal key yet simply takes the line's keys.
  if (actual1.empty()) {
    tomarNuevas();
  } else if (actual1 == "01" && nueva1 == "01") {
    if (actual2.empty() && !nueva2.empty()) actual2 = nueva2;
    if (actual3.empty() && !nueva3.empty()) actual3 = nueva3;
  } else if ((actual1 == "01" && nueva1 == "02") || (actual1 == "02" && nueva1 == "01")) {
    actual1 = "01";
    actual2 = "02";
    actual3 = nueva3;
  } else if (actual1 == "01") {
    tomarNuevas();
  } else if (actual1 == nueva1) {
    if (!nueva2.empty()) actual2 = nueva2;
    // La segunda adicional sólo se toma de la línea cuando la factura ya tenía una (aunque la
    // nueva venga vacía): así lo hace la regla que se conserva.
    if (!actual3.empty()) actual3 = nueva3;
  } else {
    // Dos regímenes distintos: ganan los de la línea, con la incidencia.
    emitidas::SubirAErrorSalvoGrave(registro);
    emitidas::AnotarMensaje(listas, emitidas::kListaErrores, registro, prefijo,
                            "ERROR: LA FACTURA TIENE MULTIPLES RÉGIMENES QUE ESTÁN EN CONFLICTO: " + actual1 + " Y " +
                                nueva1 + ".",
                            incidencia);
    tomarNuevas();
  }
  // The three record fields are written after every branch, so after each line they hold the
  // merged keys.
  registro.COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA = actual1;
  registro.COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1 = actual2;
  registro.COLEM19FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL2 = actual3;
}
