// Analizadores de registros de respuesta: búsqueda por nombre, lectores de desglose que llenan las
// ranuras, colocación de exentas y no sujetas y los tres analizadores.
#include "DLLGCol/queries/AnalizadoresRespuesta.h"

#include <charconv>

#include "DLLGCol/EstadoLibreria.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace VxSIIGCol {

namespace {

// Vacía las ranuras 0 a 10 de las tablas dadas.
template <class... T>
void Vaciar(T&... tablas) {
  (tablas.fill(std::string()), ...);
}

// Each analyser calls this both before and after a record, so the shared tables hold nothing
// between successful reads.
void VaciarTodas() {
  TablasDesglose& t = Estado().Desglose;
  Vaciar(t.TipoImpositivo, t.BaseImponible, t.BaseImponibleExencion, t.CuotaRepercutida, t.CuotaSoportada,
         t.TipoRecargoEquivalencia, t.CuotaRecargoEquivalencia, t.CargaImpositivaImplicita, t.CuotaRecargoMinorista,
         t.PorcentCompensacionREAGYP, t.ImporteCompensacionREAGYP);
}

// Las líneas de un elemento de desglose: su hijo i es la línea i (sin hijos, ninguna). Once o más
// no caben.
std::vector<xml::Nodo> Lineas(const xml::Nodo& e) {
  // Every child counts as a line, and line i later lands in slot i + 1. Ten children fill slots 1
  // to 10 and slot 0 is never written; an eleventh child raises errSubindice instead of going past
  // the table.
  std::vector<xml::Nodo> lineas = e.Hijos();
  if (lineas.size() > 10)
    vb::Raise(vb::errSubindice, "El desglose " + e.Nombre() + " tiene más de diez líneas", kLibreria);
  return lineas;
}

// Pairs an element's base name with the table it feeds, through a pointer to member, so one loop
// in LeerLineas serves both column sets.
struct Columna {
  const char* nombre;
  Ranuras TablasDesglose::*tabla;
};

// Columnas de una línea de IVA (AEAT) y de IGIC.
const Columna kColumnasIva[] = {
    {"TipoImpositivo", &TablasDesglose::TipoImpositivo},
    {"BaseImponible", &TablasDesglose::BaseImponible},
    {"CuotaRepercutida", &TablasDesglose::CuotaRepercutida},
    {"CuotaSoportada", &TablasDesglose::CuotaSoportada},
    {"TipoRecargoEquivalencia", &TablasDesglose::TipoRecargoEquivalencia},
    {"CuotaRecargoEquivalencia", &TablasDesglose::CuotaRecargoEquivalencia},
    {"PorcentCompensacionREAGYP", &TablasDesglose::PorcentCompensacionREAGYP},
    {"ImporteCompensacionREAGYP", &TablasDesglose::ImporteCompensacionREAGYP},
};
// Differs from the IVA set only in the fifth and sixth columns: the implicit tax load and the
// retail surcharge take the place of the equivalence surcharge pair.
const Columna kColumnasIgic[] = {
    {"TipoImpositivo", &TablasDesglose::TipoImpositivo},
    {"BaseImponible", &TablasDesglose::BaseImponible},
    {"CuotaRepercutida", &TablasDesglose::CuotaRepercutida},
    {"CuotaSoportada", &TablasDesglose::CuotaSoportada},
    {"CargaImpositivaImplicita", &TablasDesglose::CargaImpositivaImplicita},
    {"CuotaRecargoMinorista", &TablasDesglose::CuotaRecargoMinorista},
    {"PorcentCompensacionREAGYP", &TablasDesglose::PorcentCompensacionREAGYP},
    {"ImporteCompensacionREAGYP", &TablasDesglose::ImporteCompensacionREAGYP},
};

// With vaciar true, only the columns of the given set are cleared. With vaciar false, earlier
// values stay and each line overwrites only the columns it contains. For example, a two-line
// DesgloseIVA followed by one InversionSujetoPasivo line with BaseImponible 100 leaves slot 1 with
// base 100 and slot 2 untouched. Columns are matched by base name, so prefixes do not matter, and
// a column repeated within one line keeps its last value.
template <size_t N>
void LeerLineas(const xml::Nodo& e, const Columna (&columnas)[N], bool vaciar) {
  TablasDesglose& t = Estado().Desglose;
  if (vaciar)
    for (const Columna& c : columnas) (t.*(c.tabla)).fill(std::string());
  const auto lineas = Lineas(e);
  for (size_t i = 0; i < lineas.size(); ++i)
    for (const xml::Nodo& h : lineas[i].Hijos()) {
      // Non-element children are skipped here, but Lineas already counted the line itself.
      if (!h.EsElemento()) continue;
      const std::string base = h.NombreBase();
      for (const Columna& c : columnas)
        if (base == c.nombre) (t.*(c.tabla))[i + 1] = h.Texto();
    }
}

// Detalles exentos: la BaseImponible de cada detalle va a la ranura de su línea.
void LeerDetalleExenta(const xml::Nodo& e) {
  Ranuras& exenta = Estado().Desglose.BaseImponibleExencion;
  // Only BaseImponible is kept from each exempt line; its other children are ignored.
  exenta.fill(std::string());
  const auto lineas = Lineas(e);
  for (size_t i = 0; i < lineas.size(); ++i)
    for (const xml::Nodo& h : lineas[i].Hijos())
      if (h.EsElemento() && h.NombreBase() == "BaseImponible") exenta[i + 1] = h.Texto();
}

// No sujeta: cada importe con contenido va a la ranura de su posición.
void LeerNoSujeta(const xml::Nodo& e) {
  Ranuras& exenta = Estado().Desglose.BaseImponibleExencion;
  exenta.fill(std::string());
  const auto lineas = Lineas(e);
  for (size_t i = 0; i < lineas.size(); ++i)
    if (lineas[i].TieneHijos()) exenta[i + 1] = lineas[i].Texto();
}

// La búsqueda con lector: el lector corre sobre el elemento encontrado.
template <class Lector>
void BuscarYLeer(const xml::Nodo& registro, const char* nombre, Lector lector) {
  // When the element is missing, the reader does not run and the tables keep what they held,
  // normally what VaciarTodas left.
  if (xml::Nodo e = registro.Buscar(nombre)) lector(e);
}

// An empty padre puts no restriction on where the element sits in the record.
std::string Buscar(const xml::Nodo& r, const char* nombre, const char* padre = "") {
  return Varios_BuscarValorNodo(r, nombre, padre);
}

// Fecha escrita con dos cifras de año y el separador dado; error 13 si no es una fecha.
vb::Fecha LeerFecha(const std::string& texto, const char* que) {
  auto f = vb::TextoAFecha(vb::Trim(texto));
  // The text is trimmed before parsing, but the error message quotes the untrimmed original.
  if (!f) vb::Raise(vb::errTipos, std::string("No es una fecha en ") + que + ": \"" + texto + "\"", kLibreria);
  return *f;
}

std::string FechaCorta(const std::string& texto, const char* que, char separador) {
  const std::string sep(1, separador);
  // The value goes through a parsed date, so any form that TextoAFecha accepts comes out as day,
  // month and two-digit year joined by separador; '-' gives dd-mm-yy.
  return vb::FormatoFecha(LeerFecha(texto, que), "dd" + sep + "mm" + sep + "yy");
}

// Sólo la fecha, pasando por un año de dos cifras (queda entre 1930 y 2029).
vb::Fecha SoloFecha(const std::string& texto, const char* que) {
  vb::Fecha f = LeerFecha(texto, que);
  // Rebuilding from year, month and day drops any time of day from a timestamp. Passing only the
  // last two digits of the year leaves the century to Fecha::Desde.
  return vb::Fecha::Desde(f.Anio() % 100, f.Mes(), f.Dia());
}

// Normalises the amount through its numeric value, so text with no leading number becomes the text
// of 0.
std::string ComoNumero(const std::string& texto) { return vb::NumeroATexto(ValorImporte(texto)); }

// Copia las ranuras 1 a 6 de una tabla a las seis propiedades numeradas.
void Copiar(const Ranuras& r, const std::array<std::string*, 6>& propiedades) {
  // Slots 7 to 10 are never copied: each column has only six numbered properties, so lines after
  // the sixth are read but not kept.
  for (size_t i = 0; i < 6; ++i) *propiedades[i] = r[i + 1];
}
#define VXSII_COPIAR(tabla, reg, prop) Copiar(tabla, VXSII_COLUMNAS(reg, prop))

// Coloca las exentas o no sujetas desde la primera columna cuya base sujeta vale 0.
void Colocar(ConsultasClass& c) {
  const Ranuras& exenta = Estado().Desglose.BaseImponibleExencion;
  const auto bases = VXSII_COLUMNAS(c, BaseImponible);
  const auto exentas = VXSII_COLUMNAS(c, BaseImponibleExencion);
  // k is the first column from 1 to 6 whose base is 0, and an empty base also counts as 0. Exempt
  // slots 1, 2, … go to columns k, k + 1, … up to 6. With bases 100, 50, 0, 0, 0, 0, k is 3: slot
  // 1 goes to column 3, slot 4 to column 6, and slots 5 onward are dropped. If all six bases are
  // nonzero, k is 7 and nothing is written.
  int k = 1;
  while (k <= 6 && ValorImporte(*bases[k - 1]) != 0) ++k;
  for (int col = k, ranura = 1; col <= 6; ++col, ++ranura) *exentas[col - 1] = exenta[static_cast<size_t>(ranura)];
}

bool ExentasVacias() {
  // Checks only slots 1 to 6, the ones Colocar can place.
  const Ranuras& exenta = Estado().Desglose.BaseImponibleExencion;
  for (int i = 1; i <= 6; ++i)
    if (!exenta[static_cast<size_t>(i)].empty()) return false;
  return true;
}

// Exentas colocadas y, si no hay ninguna, los importes no sujetos.
void ColocarExentas(const xml::Nodo& r, ConsultasClass& c, const char* exenta, const char* noSujeta) {
  // Colocar runs even when Exenta is missing, writing the still empty slots into the free columns.
  BuscarYLeer(r, exenta, LeerDetalleExenta);
  Colocar(c);
  if (!ExentasVacias()) return;
  // The non-subject amounts replace the exempt slots and are placed from the same first free
  // column, since the bases have not changed.
  if (xml::Nodo e = r.Buscar(noSujeta)) {
    LeerNoSujeta(e);
    Colocar(c);
  }
}

// Copies the four shared columns, then the regime's own pair, then the REAGYP pair. igic picks the
// implicit-load and retail-surcharge pair; otherwise the equivalence-surcharge pair is copied.
void CopiarComunes(ConsultasClass& c, bool igic) {
  TablasDesglose& t = Estado().Desglose;
  VXSII_COPIAR(t.TipoImpositivo, c, TipoImpositivo);
  VXSII_COPIAR(t.BaseImponible, c, BaseImponible);
  VXSII_COPIAR(t.CuotaRepercutida, c, CuotaRepercutida);
  VXSII_COPIAR(t.CuotaSoportada, c, CuotaSoportada);
  if (igic) {
    VXSII_COPIAR(t.CargaImpositivaImplicita, c, CargaImpositivaImplicita);
    VXSII_COPIAR(t.CuotaRecargoMinorista, c, CuotaRecargoMinorista);
  } else {
    VXSII_COPIAR(t.TipoRecargoEquivalencia, c, TipoRecargoEquivalencia);
    VXSII_COPIAR(t.CuotaRecargoEquivalencia, c, CuotaRecargoEquivalencia);
  }
  VXSII_COPIAR(t.PorcentCompensacionREAGYP, c, PorcentCompensacionREAGYP);
  VXSII_COPIAR(t.ImporteCompensacionREAGYP, c, ImporteCompensacionREAGYP);
}

// Lo que comparten los dos analizadores de la ATC; `p` es el prefijo de sus elementos propios.
void LeerComunesAtc(const xml::Nodo& r, ConsultasClass& c, const std::string& p) {
  // Elements common to both ATC layouts are searched without a prefix; only the analyser's own
  // elements take p, so with p "ns5:" the type is searched as "ns5:TipoFactura".
  c.NumSerieFacturaEmisor = Buscar(r, "NumSerieFacturaEmisor");
  c.FechaExpedicionFacturaEmisor = FechaCorta(Buscar(r, "FechaExpedicionFacturaEmisor"), "FechaExpedicionFacturaEmisor", '-');
  c.TipoFactura = Buscar(r, (p + "TipoFactura").c_str());
  c.ClaveRegimenEspecialOTrascendencia = Buscar(r, (p + "ClaveRegimenEspecialOTrascendencia").c_str());
  c.ImporteTotal = ComoNumero(Buscar(r, (p + "ImporteTotal").c_str()));
  c.DescripcionOperacion = Buscar(r, (p + "DescripcionOperacion").c_str());
  c.EmitidaPorTerceros = Buscar(r, (p + "EmitidaPorTercerosODestinatario").c_str());
  c.VariosDestinatarios = Buscar(r, (p + "VariosDestinatarios").c_str());
  c.NombreRazon = Buscar(r, "NombreRazon");
  // The NIF is looked up under Contraparte. When it is blank, the foreign ID under IDOtro goes
  // into the same property.
  c.Nif = Buscar(r, "NIF", "Contraparte");
  if (vb::Trim(c.Nif).empty()) c.Nif = Buscar(r, "ID", "IDOtro");
  c.CSV = Buscar(r, "CSV", "DatosPresentacion");
  c.ImportePorArticulos7_14_Otros = Buscar(r, "ImportePorArticulos7_14_Otros");
  c.ImportePorArticulos9_Otros = Buscar(r, "ImportePorArticulos9_Otros");
  c.ImporteTAIReglasLocalizacion = Buscar(r, "ImporteTAIReglasLocalizacion");
  c.Cobros = Buscar(r, (p + "Cobros").c_str());
  c.NIFPresentador = Buscar(r, "NIFPresentador");
  c.TimestampPresentacion = SoloFecha(Buscar(r, "TimestampPresentacion"), "TimestampPresentacion");
  c.TimestampUltimaModificacion =
      SoloFecha(Buscar(r, (p + "TimestampUltimaModificacion").c_str()), "TimestampUltimaModificacion");
  c.EstadoRegistro = Buscar(r, (p + "EstadoRegistro").c_str());
  // Desglose de IGIC; sin base sujeta y con importe, las líneas de inversión del sujeto pasivo.
  BuscarYLeer(r, "DesgloseIGIC", [](const xml::Nodo& e) { LeerLineas(e, kColumnasIgic, true); });
  // Adds bases 1 to 6 of DesgloseIGIC. If the total is nonzero but the sum is 0 (for example
  // ImporteTotal 121 and no subject base), the InversionSujetoPasivo lines replace the whole IGIC
  // set. A total of 0 keeps the empty breakdown.
  double suma = 0;
  for (int i = 1; i <= 6; ++i) suma += ValorImporte(Estado().Desglose.BaseImponible[static_cast<size_t>(i)]);
  if (ValorImporte(c.ImporteTotal) != 0 && suma == 0)
    BuscarYLeer(r, "InversionSujetoPasivo", [](const xml::Nodo& e) { LeerLineas(e, kColumnasIgic, true); });
  // Runs after both breakdown reads, so the copied columns are the final ones that the exemption
  // placement later looks at.
  CopiarComunes(c, true);
}

std::shared_ptr<ConsultasClass> SiNoAnulado(std::shared_ptr<ConsultasClass> c) {
  // The whole record is read before this test, so an unreadable value in an annulled record still
  // raises. Only an exact match on the upper-cased state discards the record.
  if (vb::UCase(c->EstadoRegistro) == "ANULADA") return nullptr;
  return c;
}

}  // namespace

double ValorImporte(const std::string& texto) { return vb::Val(texto); }

std::string Varios_BuscarValorNodo(const xml::Nodo& elemento, const std::string& nombre, const std::string& padre) {
  // Both names are trimmed before the search, so " NIF " finds the same element as "NIF".
  return elemento.BuscarTexto(vb::Trim(nombre), vb::Trim(padre));
}

std::shared_ptr<ConsultasClass> Varios_LeerRegistroAeat(const xml::Nodo& r) {
  // Marks the shared state as holding an AEAT answer before reading; both ATC analysers set it
  // back to false.
  Estado().RespuestaAEAT = true;
  VaciarTodas();
  auto c = std::make_shared<ConsultasClass>();
  c->NumSerieFacturaEmisor = Buscar(r, "sii:NumSerieFacturaEmisor");
  c->FechaExpedicionFacturaEmisor =
      FechaCorta(Buscar(r, "sii:FechaExpedicionFacturaEmisor"), "FechaExpedicionFacturaEmisor", '/');
  c->TipoFactura = Buscar(r, "siiLRRC:TipoFactura");
  c->ClaveRegimenEspecialOTrascendencia = Buscar(r, "siiLRRC:ClaveRegimenEspecialOTrascendencia");
  c->ClaveRegimenEspecialOTrascendenciaAdicional1 = Buscar(r, "siiLRRC:ClaveRegimenEspecialOTrascendenciaAdicional1");
  c->ClaveRegimenEspecialOTrascendenciaAdicional2 = Buscar(r, "siiLRRC:ClaveRegimenEspecialOTrascendenciaAdicional2");
  c->ImporteTotal = ComoNumero(Buscar(r, "siiLRRC:ImporteTotal"));
  c->DescripcionOperacion = Buscar(r, "siiLRRC:DescripcionOperacion");
  c->EmitidaPorTerceros = Buscar(r, "siiLRRC:EmitidaPorTercerosODestinatario");
  c->VariosDestinatarios = Buscar(r, "siiLRRC:VariosDestinatarios");
  c->TipoNoExenta = Buscar(r, "sii:TipoNoExenta");
  c->CausaExencion = Buscar(r, "sii:CausaExencion");
  c->NombreRazon = Buscar(r, "sii:NombreRazon");
  c->Nif = Buscar(r, "sii:NIF", "Contraparte");
  if (vb::Trim(c->Nif).empty()) c->Nif = Buscar(r, "sii:ID", "IDOtro");
  c->NombreRazonContraparte = Buscar(r, "sii:NombreRazon", "Contraparte");
  c->CSV = Buscar(r, "sii:CSV", "DatosPresentacion");
  c->Cobros = Buscar(r, "siiLRRC:Cobros");
  c->NIFPresentador = Buscar(r, "sii:NIFPresentador");
  c->TimestampPresentacion = SoloFecha(Buscar(r, "sii:TimestampPresentacion"), "TimestampPresentacion");
  c->TimestampUltimaModificacion =
      SoloFecha(Buscar(r, "siiLRRC:TimestampUltimaModificacion"), "TimestampUltimaModificacion");
  c->EstadoRegistro = Buscar(r, "siiLRRC:EstadoRegistro");
  // Desglose: sujetas, inversión del sujeto pasivo encima, exentas y, si no hay, no sujetas.
  BuscarYLeer(r, "sii:DesgloseIVA", [](const xml::Nodo& e) { LeerLineas(e, kColumnasIva, true); });
  // The reverse-charge lines are written over the subject lines without clearing them first, line
  // by line and column by column.
  BuscarYLeer(r, "sii:InversionSujetoPasivo", [](const xml::Nodo& e) { LeerLineas(e, kColumnasIva, false); });
  // Copying must come before ColocarExentas: Colocar finds the first free column from the
  // BaseImponible properties copied here.
  CopiarComunes(*c, false);
  ColocarExentas(r, *c, "sii:Exenta", "sii:NoSujeta");
  // Clears the tables again, so a successful read leaves no values in the shared state.
  VaciarTodas();
  return SiNoAnulado(c);
}

std::shared_ptr<ConsultasClass> Varios_LeerRegistroEmitidaAtc(const xml::Nodo& r) {
  Estado().RespuestaAEAT = false;
  VaciarTodas();
  auto c = std::make_shared<ConsultasClass>();
  LeerComunesAtc(r, *c, "ns5:");
  ColocarExentas(r, *c, "Exenta", "NoSujeta");
  // After the common read, CuotaRepercutida1 is replaced by the first sii:CuotaRepercutida found.
  // When that is blank, CuotaRepercutida1 keeps its copied value and CuotaSoportada1 takes the
  // first sii:CuotaSoportada instead.
  const std::string repercutida = vb::Trim(Buscar(r, "sii:CuotaRepercutida"));
  if (!repercutida.empty())
    c->CuotaRepercutida1 = repercutida;
  else
    c->CuotaSoportada1 = Buscar(r, "sii:CuotaSoportada");
  // TipoImpositivo1 likewise takes the first TipoImpositivo element in the record, replacing the
  // value copied from slot 1.
  c->TipoImpositivo1 = Buscar(r, "TipoImpositivo");
  VaciarTodas();
  return SiNoAnulado(c);
}

std::shared_ptr<ConsultasClass> Varios_LeerRegistroRecibidaAtc(const xml::Nodo& r) {
  Estado().RespuestaAEAT = false;
  VaciarTodas();
  auto c = std::make_shared<ConsultasClass>();
  LeerComunesAtc(r, *c, "ns3:");
  // Received ATC invoices put exempt bases straight into columns 1 to 6. There is no search for a
  // free column and no fallback to NoSujeta.
  BuscarYLeer(r, "Exenta", LeerDetalleExenta);
  VXSII_COPIAR(Estado().Desglose.BaseImponibleExencion, (*c), BaseImponibleExencion);
  VaciarTodas();
  return SiNoAnulado(c);
}

}  // namespace VxSIIGCol
