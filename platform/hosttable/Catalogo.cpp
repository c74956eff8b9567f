// Datos del catálogo de tablas (ver la cabecera) y sus búsquedas.
#include "hosttable/Catalogo.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace hosttable {

namespace {

using C = ClaseCampo;
// One-letter aliases keep the table definitions below to one line per field; IX fills the indexado
// slot.
constexpr C T = C::Texto;
constexpr C N = C::Numero;
constexpr C F = C::Fecha;
constexpr C H = C::Hora;
constexpr bool IX = true;

// One field as written in a table definition. An empty formato means Construir picks the default
// for its class.
struct DefCampo {
  int16_t numero;
  int16_t sub;
  std::string nombre;
  ClaseCampo clase;
  bool indexado = false;
  std::string formato = {};
};

// Index parts name fields by number only, so they must be fields with subíndice 0.
struct DefIndice {
  const char* nombre;
  std::vector<std::pair<int16_t, bool>> partes;  // número de campo (subíndice 0), descendente
};

// Rellena hasta "hasta" los números que falten con campos de texto "Campo n".
Disposicion Construir(TipoTabla tipo, const char* nombre, std::vector<DefCampo> defs, int16_t hasta = 0,
                      std::vector<DefIndice> indices = {}) {
  // Only Vxsii and Iva01 get confirmacionCompleta.
  Disposicion d;
  d.tipo = tipo;
  d.nombre = nombre;
  d.confirmacionCompleta = tipo == TipoTabla::Vxsii || tipo == TipoTabla::Iva01;
  // The map keyed by (number, subíndice) sorts the fields, so columns follow number and then
  // subíndice whatever order the list has. A repeated key keeps the last definition.
  std::map<std::pair<int16_t, int16_t>, DefCampo> orden;
  for (auto& c : defs) orden[{c.numero, c.sub}] = c;
  // Numbers 1..hasta with no subíndice 0 become text fields named "Campo n". With hasta 0 nothing
  // is added and gaps remain; for example, iva01 has no field 4.
  for (int16_t n = 1; n <= hasta; ++n)
    if (!orden.count({n, 0})) orden[{n, 0}] = DefCampo{n, 0, "Campo " + std::to_string(n), T};
  for (auto& [clave, c] : orden) {
    CampoTabla ct;
    ct.numero = c.numero;
    ct.sub = c.sub;
    ct.nombre = c.nombre;
    ct.clase = c.clase;
    ct.indexado = c.indexado;
    // An explicit format wins. Otherwise dates read as "dd/mm/yy" and times as "hh:nn:ss", and
    // other classes get no format.
    ct.formato = !c.formato.empty() ? c.formato : (c.clase == F ? "dd/mm/yy" : (c.clase == H ? "hh:nn:ss" : ""));
    d.campos.push_back(ct);
  }
  // Preparar must run before the indices are built, because d.Campo uses the lookup it fills and
  // the columns it sets.
  d.Preparar();
  for (auto& di : indices) {
    IndiceNombrado in;
    in.nombre = NombrePlegado(di.nombre);
    for (auto& [numero, desc] : di.partes) {
      const CampoTabla* c = d.Campo(numero, 0);
      // A typo in an index definition throws here. Because Todas builds every table at once, the
      // error surfaces on the first catalog lookup.
      if (!c) throw std::logic_error("índice con un campo que no existe");
      in.partes.push_back({c->columna, desc});
    }
    d.indices.push_back(in);
  }
  return d;
}

// No hasta, so numbers 4, 39-41 and 43-96 do not exist. Number 20 has subíndices 0..14, which take
// 15 consecutive columns between 19 and 21.
Disposicion Iva01() {
  return Construir(TipoTabla::Iva01, "iva01",
                   {
                       {1, 0, "CLIENTE/PROVEEDOR", T, IX},
                       {2, 0, "NOMBRE", T},
                       {3, 0, "N.I.F.", T},
                       {5, 0, "FACTURA No.", T, IX},
                       {6, 0, "BASE IMPONIBLE", N},
                       {7, 0, "TIPO IVA/IGIC", T},
                       {8, 0, "ASIENTO (DOC) CONTABLE", T, IX},
                       {9, 0, "CUENTA IVA", T},
                       {10, 0, "S/R/T/C", T},
                       {11, 0, "FECHA FACTURA", F},
                       {12, 0, "NUMERO DE ORDEN", T},
                       {13, 0, "%IVA/IGIC", N},
                       {14, 0, "%RECARGO", N},
                       {15, 0, "TOTAL", N},
                       {16, 0, "PRORRATA", T},
                       {17, 0, "CUOTA IVA/IGIC", N},
                       {18, 0, "CUOTA RECARGO", N},
                       {19, 0, "PUNTEO", T},
                       {20, 0, "PAIS", T},
                       {20, 1, "FECHA GRABACION", F, IX},
                       {20, 2, "CARGA IMPOSITIVA", N},
                       {20, 3, "Cuota Recargo Minorista", N},
                       {20, 4, "%REAGYP", N},
                       {20, 5, "IMPORTE REAGYP", N},
                       {20, 6, "FACTURAS RESUMEN", T},
                       {20, 7, "MARCA", T},
                       {20, 8, "PAGO ANTICIPADO ART25", T},
                       {20, 9, "TIPO BIEN ART25", T},
                       {20, 10, "FECHA MF", T},
                       {20, 11, "TIPO DOCUMENTO ART25", T},
                       {20, 12, "NUMERO PROTOCOLO", T},
                       {20, 13, "NOTARIO", T},
                       {20, 14, "TIPO FACTURA SII", T},
                       {21, 0, "FECHA CONTABLE", F, IX},
                       {22, 0, "REFERENCIA", T},
                       {23, 0, "CUOTA PRORRATA", N},
                       {24, 0, "SERIE FACTURAS", T},
                       {25, 0, "CLAVE OPERACION", T},
                       {26, 0, "FECHA COBRO", T},
                       {27, 0, "MEDIO COBRO", T},
                       {28, 0, "DESCRIPCION COBRO", T},
                       {29, 0, "RETENCION", N},
                       {30, 0, "ESPECIAL", T},
                       {31, 0, "LIQUIDO", N},
                       {32, 0, "ORIGEN PRORRATA", T},
                       {33, 0, "CODIGO SII", T},
                       {34, 0, "DESCRIPCION DOCUMENTO", T},
                       {35, 0, "ID SII", T, IX},
                       {36, 0, "FACTURA EXTEND", T, IX},
                       {37, 0, "FACTURA RECTIFICADA/DUA", T},
                       {38, 0, "PRESENTACION", T, IX},
                       {42, 0, "CUOTA IIEE", N},
                       {97, 0, "MARCA 97", T},
                       {98, 0, "MARCA LINEA", T},
                       {99, 0, "MARCA 99", T},
                   });
}

// No hasta, so numbers 30-90 stay absent and 91 follows 29 directly in column order.
Disposicion Vxsii() {
  return Construir(TipoTabla::Vxsii, "VXSII",
                   {
                       {1, 0, "NIF", T, IX},
                       {2, 0, "FECHA REGISTRO", T},
                       {3, 0, "NOMBRE", T},
                       {4, 0, "FECHA OPERACION", F, IX},
                       {5, 0, "BASE IMPONIBLE", N},
                       {6, 0, "CUOTA", N},
                       {7, 0, "TOTAL", N},
                       {8, 0, "NUMERO FACTURA", T, IX},
                       {9, 0, "SERIE FACTURA", T},
                       {10, 0, "TIPO COMUNICACION", T},
                       {11, 0, "PERIODO", T},
                       {12, 0, "TIPO FACTURA", T},
                       {13, 0, "TIPO RECTIFICATIVA", T},
                       {14, 0, "CLAVE REGISTRO", T},
                       {15, 0, "TIPO ID", T},
                       {16, 0, "NO SUJETA", T},
                       {17, 0, "SUJETA NO EXENTA", T},
                       {18, 0, "SUJETA EXENTA", T},
                       {19, 0, "EMITIDA POR TERCEROS", T},
                       {20, 0, "MEDIO COBRO", T},
                       {21, 0, "PAIS", T},
                       {22, 0, "TIPO IDENTIFICACION", T},
                       {23, 0, "PAIS ID", T},
                       {24, 0, "TIPO ID CONTRAPARTE", T},
                       {25, 0, "TIPO OP. INTRAC.", T},
                       {26, 0, "CLAVE DECL. INTRAC.", T},
                       {27, 0, "ESTADO MIEMBRO", T},
                       {28, 0, "DESCRIPCION BIENES", T},
                       {29, 0, "DIRECCION OPERADOR", T},
                       {91, 0, "FECHA RESPUESTA", F},
                       {92, 0, "ANULADA", T},
                       {93, 0, "CSV", T},
                       {94, 0, "CAUSA ESTADO", T},
                       {95, 0, "ESTADO", T, IX},
                       {96, 0, "HISTORICO", T},
                       {97, 0, "NOTA ANULACION", T},
                       {98, 0, "LIBRO REGISTRO", T, IX},
                       {99, 0, "ID", T, IX},
                   });
}

// hasta 25 fills 7-14 and 18-24 with "Campo n", giving 25 consecutive fields. The named index
// sorts field 25 descending.
Disposicion Vxtra() {
  return Construir(TipoTabla::Vxtra, "vxtra",
                   {
                       {1, 0, "fecha", F, IX},
                       {2, 0, "hora", H},
                       {3, 0, "Tabla", T},
                       {4, 0, "Area", T},
                       {5, 0, "Descripcion", T},
                       {6, 0, "Texto", T},
                       {15, 0, "Usuario", T},
                       {16, 0, "Equipo", T},
                       {17, 0, "MAC", T},
                       {25, 0, "DateTimeStamp", N, IX},
                   },
                   25, {{"DateTimeStampDESC", {{25, true}}}});
}

// Field 5 passes an explicit false for indexado, only to reach the formato slot. It overrides the
// default with a four-digit year.
Disposicion Siicg() {
  return Construir(TipoTabla::Siicg, "SIICG",
                   {
                       {1, 0, "CAMPO", T, IX},
                       {2, 0, "TIPO", N},
                       {3, 0, "VALOR", T},
                       {4, 0, "VALOR TIPO", T},
                       {5, 0, "FECHA", F, false, "dd/mm/yyyy"},
                   });
}

// Filled up to 30, so numbers such as 8, 9 and 11-14 become "Campo n".
Disposicion Datos() {
  return Construir(TipoTabla::Datos, "datos",
                   {
                       {1, 0, "CUENTA", T, IX},
                       {2, 0, "NOMBRE", T},
                       {3, 0, "N.I.F.", T, IX},
                       {4, 0, "DOMICILIO", T},
                       {5, 0, "CODIGO POSTAL", T},
                       {6, 0, "POBLACION", T},
                       {7, 0, "PROVINCIA", T},
                       {10, 0, "OTROS DATOS", T},
                       {15, 0, "PAIS", T},
                       {26, 0, "CRITERIO CAJA", N},
                       {27, 0, "TIPO IDENTIFICACION", T},
                   },
                   30);
}

// Filled up to 20; field 20 keeps its own name because it is defined.
Disposicion Extra() {
  return Construir(TipoTabla::Extra, "extra",
                   {
                       {1, 0, "Fecha", F, IX},
                       {2, 0, "Cuenta", T, IX},
                       {3, 0, "Asiento", T, IX},
                       {4, 0, "Concepto", T},
                       {5, 0, "Lado", T},
                       {6, 0, "Importe", N},
                       {7, 0, "Contrapartida", T},
                       {8, 0, "Documento", T},
                       {20, 0, "Fecha Grabacion", F},
                   },
                   20);
}

// Filled up to 30 around the four named fields, so for example column 13 is "Campo 13".
Disposicion Planc() {
  return Construir(TipoTabla::Planc, "PLANC",
                   {
                       {1, 0, "Cuenta", T, IX},
                       {2, 0, "Nombre", T},
                       {14, 0, "NIF", T},
                       {28, 0, "CONTADO", N},
                   },
                   30);
}

// Number 1 is not defined, so filling up to 82 makes it "Campo 1", with column 0.
Disposicion Datgl00() {
  return Construir(TipoTabla::Datgl00, "DATGL00",
                   {
                       {2, 0, "NOMBRE", T},
                       {3, 0, "NIF", T, IX},
                       {4, 0, "DOMICILIO", T},
                       {5, 0, "CODIGO POSTAL", T},
                       {6, 0, "POBLACION", T},
                       {10, 0, "OTROS DATOS", T},
                       {15, 0, "PAIS", T},
                       {26, 0, "CRITERIO CAJA", N},
                       {27, 0, "NOMBRE 2", T},
                       {28, 0, "DOMICILIO 2", T},
                       {29, 0, "DOMICILIO 3", T},
                       {77, 0, "TIPO IDENTIFICACION", T},
                       {82, 0, "NOMBRE COMPLETO", T},
                   },
                   82);
}

// Only two named fields; the filling up to 40 makes the other 38 "Campo n".
Disposicion DatCg00() {
  return Construir(TipoTabla::DatCg00, "DatCg00", {{1, 0, "TIPO LINEA", T}, {37, 0, "CONFIGURACION", T}}, 40);
}

// Filled up to 10: numbers 7, 8 and 10 become "Campo n".
Disposicion Model00() {
  return Construir(TipoTabla::Model00, "Model00",
                   {
                       {1, 0, "TIPO LINEA", T},
                       {2, 0, "NIF", T, IX},
                       {3, 0, "MODELO", T},
                       {4, 0, "EJERCICIO", T},
                       {5, 0, "PERIODO", T},
                       {6, 0, "CONFIGURACION", T},
                       {9, 0, "ESTADO", T},
                   },
                   10);
}

// Six consecutive fields with no filling and no indices.
Disposicion Inmue00() {
  return Construir(TipoTabla::Inmue00, "Inmue00",
                   {
                       {1, 0, "NIF", T},
                       {2, 0, "REFERENCIA CATASTRAL", T},
                       {3, 0, "SITUACION", T},
                       {4, 0, "DIRECCION", T},
                       {5, 0, "MUNICIPIO", T},
                       {6, 0, "PROVINCIA", T},
                   });
}

// The push_back order must match the order of the TipoTabla values, because DisposicionDe indexes
// this vector by the enum value. The vector is built once, on first use; an exception from
// Construir or Preparar propagates out of that first call.
const std::vector<Disposicion>& Todas() {
  static const std::vector<Disposicion> todas = [] {
    std::vector<Disposicion> v;
    v.push_back(Iva01());
    v.push_back(Vxsii());
    v.push_back(Vxtra());
    v.push_back(Siicg());
    v.push_back(Datos());
    v.push_back(Extra());
    v.push_back(Planc());
    v.push_back(Datgl00());
    v.push_back(DatCg00());
    v.push_back(Model00());
    v.push_back(Inmue00());
    return v;
  }();
  return todas;
}

}  // namespace

// Only blanks are trimmed (not tabs), and only ASCII a-z are uppercased; other bytes, such as
// accented letters, stay as they are. For example "  iva01 " gives "IVA01".
std::string NombrePlegado(std::string_view nombre) {
  size_t a = 0, b = nombre.size();
  while (a < b && nombre[a] == ' ') ++a;
  while (b > a && nombre[b - 1] == ' ') --b;
  std::string r(nombre.substr(a, b - a));
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Clears everything first, so it can be called again after campos changes. A field's column is its
// position in campos, so campos must already be in the desired order.
void Disposicion::Preparar() {
  porNumero_.clear();
  porNombre_.clear();
  porLongitud_.clear();
  numeroMaximo_ = 0;
  for (size_t i = 0; i < campos.size(); ++i) {
    CampoTabla& c = campos[i];
    c.columna = static_cast<int>(i);
    numeroMaximo_ = std::max(numeroMaximo_, c.numero);
    // The outer vector grows to the largest number + 1. Numbers with no field keep an empty inner
    // vector, and missing subíndices hold -1. In iva01, number 20 gets an inner vector of 15
    // columns.
    if (porNumero_.size() <= static_cast<size_t>(c.numero)) porNumero_.resize(c.numero + 1);
    auto& subs = porNumero_[c.numero];
    if (subs.size() <= static_cast<size_t>(c.sub)) subs.resize(c.sub + 1, -1);
    subs[c.sub] = c.columna;
    std::string clave = NombrePlegado(c.nombre);
    // Names collide after folding, so "Cuenta" and "CUENTA" in one table throw logic_error.
    if (!porNombre_.emplace(clave, c.columna).second) throw std::logic_error("nombre de campo repetido: " + clave);
    porLongitud_.emplace_back(clave, c.columna);
  }
  // Longest first, with stable_sort keeping field order among names of equal length. A scan in
  // this order meets "MARCA LINEA" before "MARCA", which is its prefix.
  std::stable_sort(porLongitud_.begin(), porLongitud_.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

// Negative values, a number past the end, an empty inner vector or a -1 slot all give nullptr. For
// example, Campo(4, 0) in iva01 returns nullptr.
const CampoTabla* Disposicion::Campo(int16_t numero, int16_t sub) const {
  if (numero < 0 || sub < 0 || static_cast<size_t>(numero) >= porNumero_.size()) return nullptr;
  const auto& subs = porNumero_[numero];
  if (static_cast<size_t>(sub) >= subs.size() || subs[sub] < 0) return nullptr;
  return &campos[subs[sub]];
}

// The name is folded the same way as in Preparar, so " nif " finds "NIF".
const CampoTabla* Disposicion::CampoPorNombre(std::string_view nombre) const {
  auto it = porNombre_.find(NombrePlegado(nombre));
  return it == porNombre_.end() ? nullptr : &campos[it->second];
}

// Linear search over the folded names; at most Vxtra defines one index.
const IndiceNombrado* Disposicion::IndicePorNombre(std::string_view nombre) const {
  std::string clave = NombrePlegado(nombre);
  for (const auto& i : indices)
    if (i.nombre == clave) return &i;
  return nullptr;
}

// For example, number 20 with subíndice 1 gives "c20_1".
std::string Disposicion::NombreColumna(const CampoTabla& c) {
  return "c" + std::to_string(c.numero) + "_" + std::to_string(c.sub);
}

// at() throws out_of_range for a value outside the catalog instead of reading past it.
const Disposicion& DisposicionDe(TipoTabla tipo) { return Todas().at(static_cast<size_t>(tipo)); }

// Both sides are folded, so "Vxsii" and "VXSII" match. It returns nullopt for an unknown name.
std::optional<TipoTabla> TipoTablaDeNombre(std::string_view nombre) {
  std::string clave = NombrePlegado(nombre);
  for (const auto& d : Todas())
    if (NombrePlegado(d.nombre) == clave) return d.tipo;
  return std::nullopt;
}

// The types are listed in catalog order, which is also enum order; the list is built once on first
// use.
const std::vector<TipoTabla>& TodosLosTipos() {
  static const std::vector<TipoTabla> tipos = [] {
    std::vector<TipoTabla> v;
    for (const auto& d : Todas()) v.push_back(d.tipo);
    return v;
  }();
  return tipos;
}

}  // namespace hosttable
