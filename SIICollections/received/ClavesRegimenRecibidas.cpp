// Claves de régimen de recibidas. A y los dos lados de D van como cadenas de reglas; B, C y el
// lado de IGIC de D como tablas de filas: gana la primera fila que se cumple y escribe sólo las
// celdas que nombra.
#include "received/ClavesRegimenRecibidas.h"

#include <span>

#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "mainwindow/Rejilla.h"
#include "vb/Texto.h"

namespace recibidas {

namespace {

// Grid columns: 14 is the regime key, 33 and 34 are the two additional keys, and 16 is the
// non-subject type.
constexpr int kClave = 14, kClave1 = 33, kClave2 = 34, kNoSujeta = 16;

using A = ArgumentosClavesRegimen;

// Una fila de tabla: condición (argumentos, registro del otro impuesto) y celdas; nullptr no
// escribe la celda.
struct Fila {
  // Condition of the row. It receives the arguments and whether the record belongs to the other
  // tax. A null cell pointer leaves that cell as it was.
  bool (*cumple)(const A& a, bool otro);
  const char* noSujeta;
  const char* clave;
  const char* clave1;
  const char* clave2;
};

// A null value writes nothing, so whatever the cell held before stays.
void Escribir(ventana::Rejilla& g, int32_t fila, int col, const char* valor) {
  if (valor) g.TextMatrix(fila, col, valor);
}

// Rows are tried in order and only the first one that holds is written. Every table here ends with
// a row that is always true, so exactly one row applies on each call.
void Aplicar(std::span<const Fila> tabla, ventana::Rejilla& g, int32_t fila, const A& a, bool otro) {
  for (const Fila& f : tabla) {
    if (!f.cumple(a, otro)) continue;
    Escribir(g, fila, kNoSujeta, f.noSujeta);
    Escribir(g, fila, kClave, f.clave);
    Escribir(g, fila, kClave1, f.clave1);
    Escribir(g, fila, kClave2, f.clave2);
    return;
  }
}

// Registro del otro impuesto: en el lado de IVA el de letra de IGIC/AIEM, en el de IGIC el que no.
bool OtroImpuesto(const A& a, bool ladoIVA) { return LetraTALX(a.Letra) == ladoIVA; }

// IVA side of arrendamiento. Example: criterio de caja plus agencia de viajes gives "07", "05",
// "12" in columns 14, 33 and 34. Entidades alone gives "06", "12". With no flags and no other-tax
// record, only "12" goes in column 14.
const Fila kArrendamientoIVA[] = {
    {[](const A& a, bool) { return a.RegCriterioCaja && a.RegAgenciaViajes; }, nullptr, "07", "05", "12"},
    {[](const A& a, bool) { return a.RegCriterioCaja; }, nullptr, "07", "12", nullptr},
    {[](const A& a, bool) { return a.RegAgenciaViajes && a.RegEntidadesIVA; }, nullptr, "05", "06", "12"},
    {[](const A& a, bool) { return a.RegAgenciaViajes; }, nullptr, "05", "12", nullptr},
    {[](const A& a, bool) { return a.RegEntidadesIVA; }, nullptr, "06", "12", nullptr},
    {[](const A&, bool otro) { return otro; }, nullptr, "08", "12", nullptr},
    {[](const A&, bool) { return true; }, nullptr, "12", nullptr, nullptr},
};

// The IGIC side adds rows that combine the other-tax record with criterio de caja or agencia, and
// a pequeño empresario row ("16", "12"). Each combined row sits before its single-flag row so that
// it can win.
const Fila kArrendamientoIGIC[] = {
    {[](const A& a, bool) { return a.RegCriterioCaja && a.RegAgenciaViajes; }, nullptr, "07", "05", "12"},
    {[](const A& a, bool otro) { return a.RegCriterioCaja && otro; }, nullptr, "07", "08", "12"},
    {[](const A& a, bool) { return a.RegCriterioCaja; }, nullptr, "07", "12", nullptr},
    {[](const A& a, bool) { return a.RegAgenciaViajes && a.RegEntidadesIGIC; }, nullptr, "05", "06", "12"},
    {[](const A& a, bool otro) { return a.RegAgenciaViajes && otro; }, nullptr, "05", "08", "12"},
    {[](const A& a, bool) { return a.RegAgenciaViajes; }, nullptr, "05", "12", nullptr},
    {[](const A& a, bool) { return a.RegEntidadesIGIC; }, nullptr, "06", "12", nullptr},
    {[](const A& a, bool) { return a.RegPequenoEmpresario; }, nullptr, "16", "12", nullptr},
    {[](const A&, bool otro) { return otro; }, nullptr, "08", "12", nullptr},
    {[](const A&, bool) { return true; }, nullptr, "12", nullptr, nullptr},
};

// The C classifier always passes otro as false and no row reads it. Rows with criterio de caja or
// agencia push "08" into column 33; without them the result is "08", "01".
const Fila kOtroImpuesto[] = {
    {[](const A& a, bool) { return a.RegCriterioCaja && a.RegAgenciaViajes; }, nullptr, "07", "05", "08"},
    {[](const A& a, bool) { return a.RegCriterioCaja; }, nullptr, "07", "08", nullptr},
    {[](const A& a, bool) { return a.RegAgenciaViajes; }, nullptr, "05", "08", nullptr},
    {[](const A&, bool) { return true; }, nullptr, "08", "01", nullptr},
};

// IGIC side of no sujetas. "N2" is written in column 16 only by rows that require the other-tax
// record. Rows with comerciante minorista come first. Example: criterio de caja, agencia and
// comerciante give "N1", "07", "05", "15" even when otro is true, because that row is tried first.
const Fila kNoSujetasIGIC[] = {
    {[](const A& a, bool) { return a.RegCriterioCaja && a.RegAgenciaViajes && a.RegComercianteMinorista; }, "N1",
     "07", "05", "15"},
    {[](const A& a, bool otro) { return a.RegCriterioCaja && a.RegAgenciaViajes && otro; }, "N2", "07", "05", "08"},
    {[](const A& a, bool) { return a.RegCriterioCaja && a.RegAgenciaViajes; }, "N1", "07", "05", nullptr},
    {[](const A& a, bool) { return a.RegCriterioCaja && a.RegComercianteMinorista; }, "N1", "07", "15", nullptr},
    {[](const A& a, bool) { return a.RegCriterioCaja && a.RegArteAntiguedades; }, "N1", "07", "03", nullptr},
    {[](const A& a, bool otro) { return a.RegCriterioCaja && otro; }, "N2", "07", "08", nullptr},
    {[](const A& a, bool) { return a.RegCriterioCaja; }, "N1", "07", nullptr, nullptr},
    {[](const A& a, bool) { return a.RegAgenciaViajes && a.RegComercianteMinorista; }, "N1", "05", "15", nullptr},
    {[](const A& a, bool) { return a.RegAgenciaViajes; }, "N1", "05", nullptr, nullptr},
    {[](const A& a, bool otro) { return a.RegComercianteMinorista && otro; }, "N2", "08", "01", nullptr},
    {[](const A& a, bool) { return a.RegComercianteMinorista; }, "N1", "01", "15", nullptr},
    {[](const A& a, bool) { return a.RegArteAntiguedades; }, "N1", "03", nullptr, nullptr},
    {[](const A&, bool otro) { return otro; }, "N2", "08", "01", nullptr},
    {[](const A&, bool) { return true; }, "N1", "01", nullptr, nullptr},
};

// Lado de IVA de D. Con criterio de caja: "07", luego "05" si es agencia de viajes y al final la
// clave de la letra ("08" u "01") en la primera columna adicional libre.
const Fila kNoSujetasIVA[] = {
    {[](const A& a, bool otro) { return a.RegCriterioCaja && a.RegAgenciaViajes && otro; }, "N2", "07", "05", "08"},
    {[](const A& a, bool) { return a.RegCriterioCaja && a.RegAgenciaViajes; }, "N1", "07", "05", "01"},
    {[](const A& a, bool otro) { return a.RegCriterioCaja && otro; }, "N2", "07", "08", nullptr},
    {[](const A& a, bool) { return a.RegCriterioCaja; }, "N1", "07", "01", nullptr},
    {[](const A& a, bool otro) { return a.RegAgenciaViajes && otro; }, "N2", "05", "08", nullptr},
    {[](const A& a, bool) { return a.RegAgenciaViajes; }, "N1", "05", "01", nullptr},
    {[](const A&, bool otro) { return otro; }, "N2", "08", "01", nullptr},
    {[](const A&, bool) { return true; }, "N1", "01", nullptr, nullptr},
};

// Marca del tipo impositivo de la línea, sin blancos y en mayúsculas.
std::string MarcaTipo(const std::string& tipoImpuesto) {
  // Unlike MarcaTipoLinea, the mark is uppercased, so a mark of "p" is also treated as "P" below.
  return vb::UCase(vb::Trim(ElPrograma().TablaMarcasTipo(IndiceTipoImpuesto(tipoImpuesto))));
}

}  // namespace

// This is a substring test on "TALX", so a multi-letter value such as "AL" also counts as IGIC or
// AIEM.
bool LetraTALX(const std::string& letra) { return vb::InStr("TALX", letra) > 0; }

void ClasificarClavesRegimenA(ventana::Rejilla& g, int32_t fila, const A& a, const std::string& tipoImpuesto) {
  // RegimenSeleccionado 1 puts the line on the IVA side even for a company without EmpresaIVA.
  const bool ladoIVA = a.EmpresaIVA || ElPrograma().RegimenSeleccionado == 1;
  const auto clave = [&](const char* c, const char* c1 = nullptr) {
    Escribir(g, fila, kClave, c);
    Escribir(g, fila, kClave1, c1);
  };
  if (a.RegCriterioCaja) {
    // Order of precedence for the additional key: arte y antigüedades, then agencia de viajes,
    // then comerciante minorista on the IGIC side only. Example: IGIC with criterio de caja and
    // comerciante gives "07", "15". The same flags on the IVA side give just "07".
    const char* adicional = a.RegArteAntiguedades ? "03"
                            : a.RegAgenciaViajes  ? "05"
                            : (!ladoIVA && a.RegComercianteMinorista) ? "15"
                                                                      : nullptr;
    // Returns before the other-tax test, so with criterio de caja this classifier never writes
    // "08".
    return clave("07", adicional);
  }
  const bool otro = OtroImpuesto(a, ladoIVA);
  if (a.RegAgenciaViajes) {
    const bool entidades = ladoIVA ? a.RegEntidadesIVA : a.RegEntidadesIGIC;
    // The entidades flag is taken from the current side. Example: IVA side with agencia and
    // RegEntidadesIGIC only, for an other-tax record, gives "05", "08".
    return clave("05", entidades ? "06" : otro ? "08" : nullptr);
  }
  if (a.RegArteAntiguedades) return clave("03");
  if (ladoIVA) {
    if (a.RegEntidadesIVA) return clave("06");
    if (a.RegREAGYP) return clave("02");
    if (a.RegOroInversion) return clave("04");
  } else {
    if (a.RegEntidadesIGIC) return clave("06", a.RegComercianteMinorista ? "15" : nullptr);
    if (a.RegREAGYP) return clave("02");
    if (a.RegOroInversion) return clave("04");
    if (a.RegPequenoEmpresario) return clave("16", a.RegComercianteMinorista ? "15" : nullptr);
    if (a.RegComercianteMinorista) return clave("15");
  }
  // A record of the other tax with no regime flag gives "08" in column 14 and "01" in column 33.
  if (otro) return clave("08", "01");
  // When the mark is "P", nothing is written and column 14 keeps its previous content.
  if (MarcaTipo(tipoImpuesto) != "P") clave("01");
}

// The side is chosen only by EmpresaIVA here. Unlike A, RegimenSeleccionado is not consulted.
void ClasificarClavesRegimenB(ventana::Rejilla& g, int32_t fila, const A& a) {
  if (a.EmpresaIVA) Aplicar(kArrendamientoIVA, g, fila, a, OtroImpuesto(a, true));
  else Aplicar(kArrendamientoIGIC, g, fila, a, OtroImpuesto(a, false));
}

// The other-tax flag is always passed as false, because the table does not depend on the letter.
void ClasificarClavesRegimenC(ventana::Rejilla& g, int32_t fila, const A& a) { Aplicar(kOtroImpuesto, g, fila, a, false); }

// The side is chosen by EmpresaIVA, as in B. OtroImpuesto then decides which rows marked "N2" can
// apply.
void ClasificarClavesRegimenD(ventana::Rejilla& g, int32_t fila, const A& a) {
  if (a.EmpresaIVA) Aplicar(kNoSujetasIVA, g, fila, a, OtroImpuesto(a, true));
  else Aplicar(kNoSujetasIGIC, g, fila, a, OtroImpuesto(a, false));
}

}  // namespace recibidas
