// Clasificación por clave de operación: la tabla de casos en su orden, lo que comparten los
// casos y la rectificación por sustitución (KS, S1 a S5).
#include "received/ClavesOperacionRecibidas.h"

#include <initializer_list>

#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "mainwindow/Rejilla.h"
#include "otherbooks/CalculoCobrosMetalico.h"
#include "received/CasosClaveOperacion.h"
#include "received/RectificadaRecibidas.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace recibidas {

namespace {

using namespace casos;

// Each substitution case passes its step base and its rectification type. KS uses steps 181 to 185
// with "R4". S1 uses 301 to 305 with "R1", and so on.
void SustitucionKS(LineaRecibida& l) { RectificativaSustitucion(l, 180, "R4"); }
void SustitucionS1(LineaRecibida& l) { RectificativaSustitucion(l, 300, "R1"); }
void SustitucionS2(LineaRecibida& l) { RectificativaSustitucion(l, 310, "R2"); }
void SustitucionS3(LineaRecibida& l) { RectificativaSustitucion(l, 320, "R3"); }
void SustitucionS4(LineaRecibida& l) { RectificativaSustitucion(l, 330, "R4"); }
void SustitucionS5(LineaRecibida& l) { RectificativaSustitucion(l, 340, "R5"); }

// One row of the case table. It holds the exact keys that select the case and the function that
// runs it.
struct Caso {
  std::initializer_list<const char*> claves;
  void (*cuerpo)(LineaRecibida&);
};

// Orden de prueba de los casos; el último (sin claves) es el de toda clave que ninguno nombra.
const Caso kCasos[] = {
    {{"", "0", "JA"}, Ordinaria},
    {{"A", "B", "C"}, Resumen},
    {{"D1"}, RectificativaDiferencias},
    {{"D2", "D3"}, RectificativaDiferencias},
    {{"D4"}, RectificativaDiferencias},
    {{"D5"}, RectificativaD5},
    {{"D"}, RectificativaSinTipo},
    {{"E"}, Exportacion},
    {{"ED", "RD", "EI"}, Importacion},
    {{"EM"}, SalidaRecargoMinorista},
    {{"EJ", "ER"}, OtrosDocumentos},
    {{"F"}, AgenciaViajesF},
    {{"G"}, EntidadesGrupo},
    {{"H"}, OroInversion},
    {{"I"}, InversionSujetoPasivo},
    {{"J"}, Simplificada},
    {{"K"}, RectificativaK},
    {{"KS"}, SustitucionKS},
    {{"L", "LP"}, ComercianteMinorista},
    {{"M"}, ClaveM},
    {{"N"}, ClaveNormal},
    {{"ND"}, NoDeducible},
    {{"O"}, ClaveO},
    {{"OT"}, ClaveOT},
    {{"P", "PI", "PS"}, AdquisicionP},
    {{"Q"}, ArteAntiguedades},
    {{"R"}, Arrendamiento},
    {{"RG", "RI"}, BienesInversion},
    {{"S"}, ClaveNormal},
    {{"S1"}, SustitucionS1},
    {{"S2"}, SustitucionS2},
    {{"S3"}, SustitucionS3},
    {{"S4"}, SustitucionS4},
    {{"S5"}, SustitucionS5},
    {{"T"}, ClaveT},
    {{"TS"}, ClaveTS},
    {{"U"}, ClaveNormal},
    {{"V"}, AgenciaViajesV},
    {{"W"}, OtroImpuestoW},
    {{"X0", "X1", "X2", "X3", "X4", "X5", "X6", "X7", "X8"}, Exenta},
    {{"Y", "Y2"}, NoSujetaN2},
    {{"Y1"}, NoSujetaN1},
    {{}, ClaveNormal},
};
// Counts the table's entries, which is 43. The last entry, with no keys, is the fallback.
constexpr int kNumeroCasos = static_cast<int>(std::size(kCasos));

}  // namespace

// Returns a 1-based position. The comparison is exact and case sensitive. The loop stops before
// the last entry, so any key not found returns kNumeroCasos. Example: "D3" matches the fourth
// entry and returns 4. "d3" or "Z" matches nothing and returns 43, which runs ClaveNormal.
int CasoDeClave(const std::string& clave) {
  for (int i = 0; i < kNumeroCasos - 1; ++i)
    for (const char* c : kCasos[i].claves)
      if (clave == c) return i + 1;
  return kNumeroCasos;
}

// The line's key is trimmed by Clave, and 1 is taken off the case number to index kCasos.
void ClasificarClaveOperacion(LineaRecibida& l) { kCasos[CasoDeClave(Clave(l)) - 1].cuerpo(l); }

bool CuentaContadoRecibida(const std::string& cuenta) {
  // La misma regla que los cobros en metálico: un elemento entero de la lista (una búsqueda de
  // texto daba por de contado una cuenta vacía o una que va dentro de otra).
  return cobrosmetalico::EsCuentaVentaContado(ElPrograma().ListaCuentasContado, cuenta);
}

// Only Letra, EmpresaIVA and RegCriterioCaja are set. Every other regime flag keeps its false
// default from the struct. The criterio de caja comes from CriterioCaja2, which is the line's
// value, not the company's CriterioCaja.
ArgumentosClavesRegimen ArgumentosNormales(LineaRecibida& l) {
  const Programa& p = ElPrograma();
  ArgumentosClavesRegimen a;
  a.Letra = CampoLibro(l.libro, libroiva::kLetra);
  a.EmpresaIVA = p.EsEmpresaIVA;
  a.RegCriterioCaja = p.CriterioCaja2;
  return a;
}

// The tax type code from field 7 is passed on so that the classifier can look up its mark as the
// last rule.
void ClasificadorA(LineaRecibida& l, const ArgumentosClavesRegimen& a) {
  ClasificarClavesRegimenA(l.FX1, l.fila, a, CampoLibro(l.libro, libroiva::kTipoImpuesto));
}

namespace casos {

// Writes to the grid row that belongs to this line. LeerCelda below reads the same row.
void Celda(LineaRecibida& l, int col, const std::string& valor) { l.FX1.TextMatrix(l.fila, col, valor); }

std::string LeerCelda(LineaRecibida& l, int col) { return l.FX1.TextMatrix(l.fila, col); }

// The tax type code is turned into an index and looked up in TablaMarcasTipo. The mark is trimmed
// but its case is left as it is, unlike MarcaTipo in the regime classifiers, which also
// uppercases.
std::string MarcaTipoLinea(LineaRecibida& l) {
  return vb::Trim(ElPrograma().TablaMarcasTipo(IndiceTipoImpuesto(CampoLibro(l.libro, libroiva::kTipoImpuesto))));
}

std::string ClaseTipoLinea(LineaRecibida& l) {
  return vb::Trim(ElPrograma().TablaClasesTipo(IndiceTipoImpuesto(CampoLibro(l.libro, libroiva::kTipoImpuesto))));
}

// Column 12 is replaced with "R5" only when the line's account (field kCliente) is a cash-sale
// account. Otherwise the type already written stays.
void SustituirPorR5(LineaRecibida& l) {
  if (CuentaContadoRecibida(CampoLibro(l.libro, libroiva::kCliente))) Celda(l, 12, "R5");
}

std::string Clave(const LineaRecibida& l) { return vb::Trim(l.clave); }

// Runs steps base+1 to base+5, and the order matters. The type is written first so SustituirPorR5
// can overwrite it. Column 13 gets "S". The regime keys are classified next, and the rectified
// invoice is checked last. With "R5" the base+2 step is skipped: S5, with base 340, runs 341, 343,
// 344 and 345.
void RectificativaSustitucion(LineaRecibida& l, int base, const char* tipo) {
  Paso(l, base + 1, [&] { Celda(l, 12, tipo); });
  if (std::string(tipo) != "R5") Paso(l, base + 2, [&] { SustituirPorR5(l); });
  Paso(l, base + 3, [&] { Celda(l, 13, "S"); });
  Paso(l, base + 4, [&] { ClasificadorA(l, ArgumentosNormales(l)); });
  Paso(l, base + 5, [&] { ComprobarFacturaRectificada(l); });
}

}  // namespace casos

}  // namespace recibidas
