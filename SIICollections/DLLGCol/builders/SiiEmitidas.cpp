// Mensaje del libro de facturas emitidas: un escritor para los esquemas de IVA y de IGIC.
#include "DLLGCol/builders/SiiEmitidas.h"

#include <vector>

#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetallesEmitidas, kLibreria, VXSII_CAMPOS_DetallesEmitidas)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiEmitidas)

namespace {

// Causa de exención de las que admite el esquema (E1 a E8).
const std::string& CausaExencionMensaje(const std::string& causa) {
  // Accepts exactly two characters, an 'E' and then a digit from 1 to 8. For example "E3" passes,
  // while "E9", "e3" and "E10" go to ErrorValor. The caller trims the text and skips empty causes
  // first, and it gets back the same reference to pass straight to Hoja.
  if (causa.size() != 2 || causa[0] != 'E' || causa[1] < '1' || causa[1] > '8')
    ErrorValor("sii:CausaExencion", "\"" + causa + "\" no es una causa de exención (E1 a E8)");
  return causa;
}

// Only the value 1 counts as yes: 0, 2 or any other number is no. The int32_t overload takes the
// marks already copied into NoSujetas, and the template takes the enum fields of the record.
bool EsSi(int32_t v) { return v == 1; }
template <class E>
bool EsSi(E v) {
  return static_cast<int32_t>(v) == 1;
}

// Las líneas de una colección de desglose del programa; sin colección, el error 91.
// Una colección sin crear se lee vacía, sin crearla.
const vb::Collection& Lineas(const ColeccionDiferida& c, const char* propiedad) {
  // Every detail collection of the record must be set, even when it is empty. TieneLineas goes
  // through here too, so a missing collection is an error even where its lines would only be
  // counted.
  if (!c) vb::Raise(vb::errObjetoNoEstablecido, std::string(propiedad) + " no tiene colección", kLibreria);
  return *c;
}
// Desglose relies on a true result here to dereference the same ColeccionDiferida directly with ->
// and * later, without checking it again.
bool TieneLineas(const ColeccionDiferida& c, const char* propiedad) { return Lineas(c, propiedad).Count() > 0; }

// Lectura por nombre de un miembro de una línea del programa: el miembro se busca en la tabla de
// su clase (una vez por clase y nombre en cada mensaje) y se lee una vez por valor.
class LectorMiembros {
public:
  // The cache is searched linearly by class pointer and by name pointer, not by text. Callers pass
  // literals or the constexpr tables below, so each name keeps one address. An equal name at
  // another address would only add a second entry.
  vb::Variant Leer(const vb::Variant& linea, const char* nombre) {
    auto o = linea.ComoObjeto();
    // A line that is not an object raises error 91 with no message.
    if (!o) vb::Raise(vb::errObjetoNoEstablecido, {}, kLibreria);
    const vb::ClaseInfo* clase = &o->Clase();
    for (const auto& e : cache_)
      if (e.clase == clase && e.nombre == nombre) return e.miembro->leer(*o);
    const vb::Miembro* m = clase->Buscar(nombre);
    // Sin el miembro (o sin lectura) la lectura por nombre falla como siempre: error 438.
    if (!m || m->tipo != vb::TipoMiembro::Propiedad || !m->leer) return o->Leer(nombre);
    cache_.push_back({clase, nombre, m});
    return m->leer(*o);
  }
  // Convenience readers: the member's Variant is converted to text or to double by the Variant
  // itself, with no trimming.
  std::string Texto(const vb::Variant& linea, const char* nombre) { return Leer(linea, nombre).ComoTexto(); }
  double Importe(const vb::Variant& linea, const char* nombre) { return Leer(linea, nombre).ComoDoble(); }

private:
  // One cache entry: a class, a member name as passed by the caller, and the member found for it.
  struct Entrada {
    const vb::ClaseInfo* clase;
    const char* nombre;
    const vb::Miembro* miembro;
  };
  // Lives as long as the EscritorEmitidas that owns it, that is, for one message. Entries found
  // for one record are reused by all later records.
  std::vector<Entrada> cache_;
};

// Código del tipo de factura ("" si no tiene).
const char* CodigoTipoFactura(int32_t t) {
  // Values n and n+30 give the same code, and 0 (not set) gives F1. For example 33 and 3 both give
  // "R1". 10 and 11 have no counterpart above 30, so 40 or 41 give "" and Registro rejects the
  // record.
  switch (t) {
    case 0: case 1: case 31: return "F1";
    case 2: case 32: return "F2";
    case 3: case 33: return "R1";
    case 4: case 34: return "R2";
    case 5: case 35: return "R3";
    case 6: case 36: return "R4";
    case 7: case 37: return "R5";
    case 8: case 38: return "F3";
    case 9: case 39: return "F4";
    case 10: return "F5";
    case 11: return "F6";
    default: return "";
  }
}

// Tipo no exento de un bloque: S1 si sólo hay líneas "1", S2 si sólo "2", S3 en otro caso.
std::string TipoNoExenta(LectorMiembros& lector, const vb::Collection& lineas, const char* miembro) {
  // The texts of all lines are joined with '|', and the joined text is searched for the digit
  // characters anywhere in it. For example "1","1" gives "1|1" and S1; "2" gives S2; "1","2" gives
  // S3. A single text "12" also gives S3, and lines with none of 1, 2 or 3 also fall to S3.
  std::string unidos;
  for (const auto& l : lineas) {
    if (!unidos.empty()) unidos += '|';
    unidos += lector.Texto(l, miembro);
  }
  const bool uno = unidos.find('1') != std::string::npos;
  const bool dos = unidos.find('2') != std::string::npos;
  const bool tres = unidos.find('3') != std::string::npos;
  if (uno && !dos && !tres) return "S1";
  if (dos && !uno && !tres) return "S2";
  return "S3";
}

// Nombres de los miembros de una clase de líneas del programa.
struct MiembrosExenta {
  const char* causa;
  const char* base;
};
struct MiembrosNoExenta {
  const char* tipoNoExenta;
  const char* tipo;
  const char* base;
  const char* cuota;
  const char* tipoRecargo;   // nullptr: la clase no tiene recargo
  const char* cuotaRecargo;
};
// These tables give LectorMiembros stable name pointers, so its cache finds each member after the
// first line.
constexpr MiembrosExenta kSujetaExenta{"DETEMSUJEX01DETALLEXENTACAUSAEXENCION", "DETEMSUJEX02DETALLEXENTABASEIMPONIBLE"};
constexpr MiembrosExenta kServiciosExenta{"DETEMPSSUEX01DETALLEEXENTACAUSAEXENCION", "DETEMPSSUEX02DETALLEEXENTABASEIMPONIBLE"};
constexpr MiembrosExenta kEntregaExenta{"DETEMENSUEX01DETALLEEXENTACAUSAEXENCION", "DETEMENSUEX02DETALLEEXENTABASEIMPONIBLE"};
constexpr MiembrosNoExenta kSujetaNoExenta{
    "DETEMSUJNOEX01TIPONOEXENTA", "DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO",
    "DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE", "DETEMSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA",
    "DETEMSUJNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA", "DETEMSUJNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA"};
// Service lines have no surcharge members, so NoExenta never reads a surcharge for them.
constexpr MiembrosNoExenta kServiciosNoExenta{
    "DETEMPSSUJNOEX01TIPONOEXENTA", "DETEMPSSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO",
    "DETEMPSSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE", "DETEMPSSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA", nullptr, nullptr};
constexpr MiembrosNoExenta kEntregaNoExenta{
    "DETEMENSUNOEX01TIPONOEXENTA", "DETEMENSUNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO",
    "DETEMENSUNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE", "DETEMENSUNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA",
    "DETEMENSUNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA", "DETEMENSUNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA"};

// Importes no sujetos de una parte del desglose con sus marcas.
struct NoSujetas {
  // The three amounts are written only when their matching mark is 1. The marks alone decide
  // whether each no-subject block exists.
  double art7_14, art9, tai;
  int32_t tiene7_14, tiene9, tieneTai;
};

// Writes one RegistroLRFacturasEmitidas per call to Registro, in the element order the schema
// requires. It keeps the XML writer, the schema flag and the member cache across all the records
// of one message.
class EscritorEmitidas {
public:
  EscritorEmitidas(EscritorXml& x, bool iva) : x_(x), iva_(iva) {}

  void Registro(const DetallesEmitidas& r) {
    // The invoice type is checked before anything is opened, so a record with no code writes no
    // partial element.
    const std::string codigo = CodigoTipoFactura(static_cast<int32_t>(r.TipoFactura));
    if (codigo.empty())
      ErrorValor("sii:TipoFactura", "el tipo de factura " + std::to_string(static_cast<int32_t>(r.TipoFactura)) +
                                        " no tiene código en este libro");
    x_.Abrir(9, "siiLR:RegistroLRFacturasEmitidas");
    Identificacion(r, codigo);
    x_.Abrir(12, "siiLR:FacturaExpedida");
    DatosFactura(r, codigo);
    Contraparte(r, codigo);
    Desglose(r);
    ImpuestosEspeciales(r);
    x_.Cerrar(12, "siiLR:FacturaExpedida");
    x_.Cerrar(9, "siiLR:RegistroLRFacturasEmitidas");
  }

private:
  void Identificacion(const DetallesEmitidas& r, const std::string& codigo) {
    x_.Abrir(13, "sii:PeriodoLiquidacion");
    x_.Hoja(17, "sii:Ejercicio", EjercicioMensaje(r.Ejercicio));
    x_.Hoja(17, "sii:Periodo", PeriodoMensaje(r.Periodo, "sii:Periodo"));
    x_.Cerrar(12, "sii:PeriodoLiquidacion");
    x_.Abrir(12, "siiLR:IDFactura");
    x_.Abrir(17, "sii:IDEmisorFactura");
    x_.Hoja(21, "sii:NIF", NifMensaje(r.IDFactura_IDEmisorFactura_NIF, "sii:IDEmisorFactura"));
    x_.Cerrar(17, "sii:IDEmisorFactura");
    x_.Hoja(17, "sii:NumSerieFacturaEmisor", NumeroFacturaMensaje(r.IDFactura_NumSerieFacturaEmisor, "sii:NumSerieFacturaEmisor"));
    // The closing number of a summary invoice is written only for code F4 (type 9 or 39), and only
    // when that text is not blank.
    if (codigo == "F4" && !EnBlanco(r.zOPT_IDFACTURA_NumSerieFacturaEmisorResumenFin))
      x_.Hoja(17, "sii:NumSerieFacturaEmisorResumenFin",
              NumeroFacturaMensaje(LimpiarTexto(r.zOPT_IDFACTURA_NumSerieFacturaEmisorResumenFin),
                            "sii:NumSerieFacturaEmisorResumenFin"));
    x_.Hoja(17, "sii:FechaExpedicionFacturaEmisor", FechaMensaje(r.IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy));
    x_.Cerrar(12, "siiLR:IDFactura");
  }

  void DatosFactura(const DetallesEmitidas& r, const std::string& codigo) {
    x_.Hoja(16, "sii:TipoFactura", codigo);
    // Value 2 is written as "S" and any other nonzero value as "I". The rectified amounts further
    // down are written only for 2.
    const auto rectificativa = static_cast<int32_t>(r.zOPT_TipoRectificativa);
    // El esquema quiere el tipo de rectificativa antes de las facturas agrupadas.
    if (rectificativa != 0) x_.Hoja(16, "sii:TipoRectificativa", rectificativa == 2 ? "S" : "I");
    FacturasAgrupadas(r.zOPT_FACT_Agrupadas_NumSerieFacturaEmisor);
    // The rectified invoice is written only when the record is rectifying and has both a non-blank
    // number and a nonzero date. Otherwise the whole block is left out.
    if (rectificativa != 0 && !EnBlanco(r.zOPT_FACT_Rectificadas_NumSerieFacturaEmisor) &&
        !r.zOPT_FACT_Rectificadas_FechaExpedicionFacturaEmisor_dd_mm_yyyy.EsCero()) {
      x_.Abrir(16, "sii:FacturasRectificadas");
      x_.Abrir(18, "sii:IDFacturaRectificada");
      x_.Hoja(20, "sii:NumSerieFacturaEmisor",
              NumeroFacturaMensaje(LimpiarTexto(r.zOPT_FACT_Rectificadas_NumSerieFacturaEmisor), "sii:FacturasRectificadas"));
      x_.Hoja(20, "sii:FechaExpedicionFacturaEmisor",
              FechaMensaje(r.zOPT_FACT_Rectificadas_FechaExpedicionFacturaEmisor_dd_mm_yyyy));
      x_.Cerrar(18, "sii:IDFacturaRectificada");
      x_.Cerrar(16, "sii:FacturasRectificadas");
    }
    if (rectificativa == 2) {
      x_.Abrir(16, "sii:ImporteRectificacion");
      x_.Hoja(20, "sii:BaseRectificada", ImporteMensaje(r.zOPT_Importe_Rectificadas_BaseRectificada, "sii:BaseRectificada"));
      x_.Hoja(20, "sii:CuotaRectificada",
              ImporteMensaje(r.zOPT_Importe_Rectificadas_CuotaRectificada, "sii:CuotaRectificada"));
      // El recargo rectificado sólo existe en el esquema de IVA.
      const std::string recargo =
          ImporteMensaje(r.zOPT_Importe_Rectificadas_IVA_CuotaRecargoRectificada, "sii:CuotaRecargoRectificado");
      // The recargo text is formatted for both schemas, but it is written only for IVA and only
      // when it is not "0".
      if (iva_ && recargo != "0") x_.Hoja(20, "sii:CuotaRecargoRectificado", recargo);
      x_.Cerrar(16, "sii:ImporteRectificacion");
    }
    // The operation date arrives as text. Empty text and "0:00:00" are both taken as no date.
    if (!r.zOPT_FechaOperacion_dd_mm_yyyy.empty() && r.zOPT_FechaOperacion_dd_mm_yyyy != "0:00:00")
      x_.Hoja(16, "sii:FechaOperacion", TextoComoFechaMensaje(r.zOPT_FechaOperacion_dd_mm_yyyy));
    Claves(r);
    if (!EnBlanco(r.zOPT_Numero_Registro_Acuerdo_Facturacion)) {
      // The element name is also passed as the field name to TextoMaximo. Its limit is 15
      // characters for IVA and 12 for IGIC.
      const char* elemento = iva_ ? "sii:NumRegistroAcuerdoFacturacion" : "sii:NumRegistroAutorizacionFacturacion";
      x_.Hoja(16, elemento, TextoMaximo(LimpiarTexto(r.zOPT_Numero_Registro_Acuerdo_Facturacion), iva_ ? 15 : 12, elemento));
    }
    // The total is always written, even when it is zero. BaseImponibleACoste just below is left
    // out when it is "0".
    x_.Hoja(16, "sii:ImporteTotal", ImporteMensaje(r.ImporteTotal, "sii:ImporteTotal"));
    const std::string coste = ImporteMensaje(r.zOPT_BaseImponibleACosto, "sii:BaseImponibleACoste");
    if (coste != "0") x_.Hoja(16, "sii:BaseImponibleACoste", coste);
    x_.Hoja(16, "sii:DescripcionOperacion",
            TextoMaximo(LimpiarTexto(r.DescripcionOperacion), 500, "sii:DescripcionOperacion"));
    const std::string ref = LimpiarTexto(r.zOPT_Referencia_Externa);
    // Sólo si queda algo tras limpiar: un texto que se limpia a blancos no es una referencia.
    if (!EnBlanco(ref)) x_.Hoja(16, "sii:RefExterna", TextoMaximo(ref, 60, "sii:RefExterna"));
    if (EsSi(r.zOPT_Factura_Simplificada_7_2)) x_.Hoja(16, "sii:FacturaSimplificadaArticulos7.2_7.3", "S");
    // The successor entity needs both a name and a NIF. The NIF is only trimmed and is not passed
    // through NifMensaje.
    if (!EnBlanco(r.zOPT_Entidad_Sucedida_Nombre) && !EnBlanco(r.zOPT_Entidad_Sucedida_Nif)) {
      x_.Abrir(16, "sii:EntidadSucedida");
      x_.Hoja(20, "sii:NombreRazon", TextoMaximo(LimpiarTexto(r.zOPT_Entidad_Sucedida_Nombre), 120, "sii:EntidadSucedida"));
      x_.Hoja(20, "sii:NIF", vb::Trim(r.zOPT_Entidad_Sucedida_Nif));
      x_.Cerrar(16, "sii:EntidadSucedida");
    }
    // Same flag, different element name in each schema.
    if (EsSi(r.zOPT_RegPrevioGGEEoREDEMEoCompetencia))
      x_.Hoja(16, iva_ ? "sii:RegPrevioGGEEoREDEMEoCompetencia" : "sii:RegPrevioGGEEoREDEME", "S");
    if (EsSi(r.zOPT_Macrodato)) x_.Hoja(16, "sii:Macrodato", "S");
    // Order matters for the schema: properties, then the article 25 data (IGIC only), then the
    // property transfer amount, then the remaining S flags.
    Inmuebles(r);
    if (!iva_) Articulo25(r);
    // IVA and IGIC read different fields of the record for the transfer amount. It is written only
    // when it is not "0".
    const std::string transmision =
        iva_ ? ImporteMensaje(r.zOPT_Importe_Transmision_Sujeto_IVA, "sii:ImporteTransmisionInmueblesSujetoAIVA")
             : ImporteMensaje(r.zOPT_Importe_Transmision_Inmuebles_Sujeto_A_IGIC, "sii:ImporteTransmisionInmueblesSujetoAIGIC");
    if (transmision != "0")
      x_.Hoja(16, iva_ ? "sii:ImporteTransmisionInmueblesSujetoAIVA" : "sii:ImporteTransmisionInmueblesSujetoAIGIC",
              transmision);
    if (EsSi(r.zOPT_Emitida_por_TercerosODestinatario)) x_.Hoja(16, "sii:EmitidaPorTercerosODestinatario", "S");
    if (EsSi(r.zOPT_FacturacionDispAdicionalTerceraYsextayDelMercadoOrganizadoDelGas))
      x_.Hoja(16, "sii:FacturacionDispAdicionalTerceraYsextayDelMercadoOrganizadoDelGas", "S");
    if (EsSi(r.zOPT_VariosDestinatarios)) x_.Hoja(16, "sii:VariosDestinatarios", "S");
    if (EsSi(r.zOPT_Cupon)) x_.Hoja(16, "sii:Cupon", "S");
    if (EsSi(r.zOPT_FacturaSinIdentifDestinatarioAritculo6_1_d))
      x_.Hoja(16, "sii:FacturaSinIdentifDestinatarioAritculo6.1.d", "S");
  }

  // Número y fecha de cada factura agrupada: "número|fecha|número|fecha…". Sin ningún par
  // completo no se escribe el contenedor (el esquema exige al menos una factura dentro).
  void FacturasAgrupadas(const std::string& texto) {
    // Without a '|' there is no pair, so nothing is written. Pieces are taken two by two and an
    // odd last piece is dropped. For example "N1||N2|F2|N3" splits into five pieces: i=0 is
    // skipped because its date is blank, i=2 writes N2/F2, and the loop stops at i=4. The
    // container opens on the first complete pair only.
    if (EnBlanco(texto) || texto.find('|') == std::string::npos) return;
    const auto trozos = vb::Split(texto, "|");
    bool abierto = false;
    for (size_t i = 0; i + 1 < trozos.size(); i += 2) {
      if (EnBlanco(trozos[i]) || EnBlanco(trozos[i + 1])) continue;
      if (!abierto) x_.Abrir(16, "sii:FacturasAgrupadas");
      abierto = true;
      x_.Abrir(20, "sii:IDFacturaAgrupada");
      x_.Hoja(24, "sii:NumSerieFacturaEmisor", NumeroFacturaMensaje(LimpiarTexto(trozos[i]), "sii:FacturasAgrupadas"));
      x_.Hoja(24, "sii:FechaExpedicionFacturaEmisor", TextoComoFechaMensaje(trozos[i + 1]));
      x_.Cerrar(20, "sii:IDFacturaAgrupada");
    }
    if (abierto) x_.Cerrar(16, "sii:FacturasAgrupadas");
  }

  void Claves(const DetallesEmitidas& r) {
    const auto clave = static_cast<int32_t>(r.ClaveRegimenEspecialOTrascendencia);
    // Values from 1 to 99 are accepted. 0 (not set) and negative values raise ErrorValor.
    if (clave <= 0 || clave > 99)
      ErrorValor("sii:ClaveRegimenEspecialOTrascendencia", "la clave de régimen " + std::to_string(clave) + " no es válida");
    x_.Hoja(16, "sii:ClaveRegimenEspecialOTrascendencia", DosCifras(clave));
    const auto adicional1 = static_cast<int32_t>(r.zOPT_ClaveRegimenEspecialOTrascendencia1);
    const auto adicional2 = static_cast<int32_t>(r.zOPT_ClaveRegimenEspecialOTrascendencia2);
    // The second extra key is written only when the first one is nonzero, so a second key set
    // alone is dropped.
    if (adicional1 != 0) {
      x_.Hoja(16, "sii:ClaveRegimenEspecialOTrascendenciaAdicional1", DosCifras(adicional1));
      if (adicional2 != 0) x_.Hoja(16, "sii:ClaveRegimenEspecialOTrascendenciaAdicional2", DosCifras(adicional2));
    }
  }

  void Inmuebles(const DetallesEmitidas& r) {
    const auto& inmuebles = Lineas(r.ZOPT_DetallesInmuebles, "ZOPT_DetallesInmuebles");
    if (inmuebles.Count() == 0) return;
    // At most 15 properties. The container is opened only when there is at least one line.
    if (inmuebles.Count() > 15) ErrorValor("sii:DatosInmueble", "más de 15 inmuebles");
    x_.Abrir(16, "sii:DatosInmueble");
    for (const auto& l : inmuebles) {
      const int32_t situacion = lector_.Leer(l, "DETALLEINMUEBLESITUACIONINMUEBLE").ComoLargo();
      // Situations range from 1 to 4 in IVA and from 1 to 5 in IGIC. The value is read as a long
      // from the member and written as decimal text.
      if (situacion < 1 || situacion > (iva_ ? 4 : 5))
        ErrorValor("sii:SituacionInmueble", "la situación " + std::to_string(situacion) + " no es válida");
      x_.Abrir(20, "sii:DetalleInmueble");
      x_.Hoja(26, "sii:SituacionInmueble", std::to_string(situacion));
      x_.Hoja(26, "sii:ReferenciaCatastral",
              TextoMaximo(vb::Trim(lector_.Texto(l, "DETALLEINMUEBLEREFERENCIACATASTRAL")), 25, "sii:ReferenciaCatastral"));
      x_.Cerrar(20, "sii:DetalleInmueble");
    }
    x_.Cerrar(16, "sii:DatosInmueble");
  }

  // Datos del artículo 25 (IGIC). Los elementos opcionales en blanco no se escriben: vacíos, el
  // esquema los rechazaría.
  void Articulo25(const DetallesEmitidas& r) {
    const auto& datos = Lineas(r.ZOPT_DatosArticulo25, "ZOPT_DatosArticulo25");
    if (datos.Count() == 0) return;
    // At most 3 entries. PagoAnticipadoArt25 and TipoBienArt25 are always written as read, even
    // when blank. Only the document identification is optional.
    if (datos.Count() > 3) ErrorValor("sii:DatosArticulo25", "más de 3 entradas");
    x_.Abrir(16, "sii:DatosArticulo25");
    for (const auto& l : datos) {
      x_.Abrir(20, "sii:DetalleArticulo25");
      x_.Hoja(24, "sii:PagoAnticipadoArt25", lector_.Texto(l, "DETALLEARTICULO2501PAGOANTICIPADOART25"));
      x_.Hoja(24, "sii:TipoBienArt25", lector_.Texto(l, "DETALLEARTICULO2502TIPOBIENART25"));
      const std::string tipoDoc = lector_.Texto(l, "DETALLEARTICULO2503IDDOCUMENTORART25TIPODOCUMART25");
      const std::string protocolo = lector_.Texto(l, "DETALLEARTICULO2504IDDOCUMENTORART25NUMEROPROTOCOLO");
      const std::string notario = lector_.Texto(l, "DETALLEARTICULO2505IDDOCUMENTORART25APELLIDOSNOMBRENOTARIO");
      if (!EnBlanco(tipoDoc) || !EnBlanco(protocolo) || !EnBlanco(notario)) {
        x_.Abrir(24, "sii:IDDocumentoArt25");
        if (!EnBlanco(tipoDoc)) x_.Hoja(28, "sii:TipoDocumArt25", tipoDoc);
        if (!EnBlanco(protocolo)) x_.Hoja(28, "sii:NumeroProtocolo", TextoMaximo(protocolo, 6, "sii:NumeroProtocolo"));
        if (!EnBlanco(notario)) x_.Hoja(28, "sii:ApellidosNombreNotario", TextoMaximo(notario, 120, "sii:ApellidosNombreNotario"));
        x_.Cerrar(24, "sii:IDDocumentoArt25");
      }
      x_.Cerrar(20, "sii:DetalleArticulo25");
    }
    x_.Cerrar(16, "sii:DatosArticulo25");
  }

  void Contraparte(const DetallesEmitidas& r, const std::string& codigo) {
    const std::string nif = vb::Trim(r.Contraparte_Nif);
    // No Contraparte at all when the invoice is marked as issued without identifying the
    // recipient, and none for F2 or R5 without a NIF. Every other case must identify the
    // counterpart.
    if (EsSi(r.zOPT_FacturaSinIdentifDestinatarioAritculo6_1_d)) return;
    if ((codigo == "F2" || codigo == "R5") && nif.empty()) return;
    x_.Abrir(16, "sii:Contraparte");
    x_.Hoja(20, "sii:NombreRazon", TextoMaximo(LimpiarTexto(r.Contraparte_NombreRazon), 120, "sii:Contraparte"));
    const std::string representante = vb::Trim(r.zOPT_Contraparte_NIFRepresentante);
    if (!representante.empty()) x_.Hoja(20, "sii:NIFRepresentante", representante);
    if (!nif.empty()) {
      x_.Hoja(20, "sii:NIF", NifMensaje(nif, "sii:Contraparte"));
    } else {
      const auto tipo = static_cast<int32_t>(r.zOPT_Contraparte_IdOtro_IdType);
      // Sin tipo de identificación ("00") el esquema rechaza el registro: no se adivina.
      if (tipo < (iva_ ? 2 : 3) || tipo > 7)
        ErrorValor("sii:IDType", "la contraparte sin NIF no tiene un tipo de identificación válido (" + DosCifras(tipo) + ")");
      std::string pais = vb::Trim(r.zOPT_Contraparte_IdOtro_CodigoPais);
      // The country is "ES" for type 7. Otherwise the given code is used, or else the first two
      // characters of the ID: type 3 with no country and ID "FR123" gives "FR". Only IGIC requires
      // a country in the end.
      if (tipo == 7) pais = "ES";
      else if (pais.empty()) pais = vb::Left(r.zOPT_Contraparte_IdOtro_ID, 2);
      if (pais.empty() && !iva_) ErrorValor("sii:CodigoPais", "la contraparte sin NIF no tiene país");
      x_.Abrir(20, "sii:IDOtro");
      if (!pais.empty()) x_.Hoja(24, "sii:CodigoPais", pais);
      x_.Hoja(24, "sii:IDType", DosCifras(tipo));
      // The ID is not trimmed, only limited to 20 characters.
      x_.Hoja(24, "sii:ID", TextoMaximo(r.zOPT_Contraparte_IdOtro_ID, 20, "sii:ID"));
      x_.Cerrar(20, "sii:IDOtro");
    }
    x_.Cerrar(16, "sii:Contraparte");
  }

  // Desglose: por factura o por tipo de operación (el esquema admite uno solo de los dos).
  void Desglose(const DetallesEmitidas& r) {
    // Each part of the breakdown counts as present when its collection has lines or, for the
    // no-subject amounts, when any of its marks is 1.
    const bool facturaExenta = TieneLineas(r.DetallesSujetaExenta, "DetallesSujetaExenta");
    const bool facturaNoExenta = TieneLineas(r.DetallesSujetaNoExenta, "DetallesSujetaNoExenta");
    const NoSujetas facturaNoSujeta{r.DetallesNoSujetaImportePorArticulos7_14_Otros,
                                    r.DetallesNoSujetaImportePorArticulos9_Otros,
                                    r.DetallesNoSujetaImporteTAIReglasLocalizacion,
                                    static_cast<int32_t>(r.DetallesNoSujetaImportePorArticulos7_14_OtrosTiene),
                                    static_cast<int32_t>(r.DetallesNoSujetaImportePorArticulos9_OtrosTiene),
                                    static_cast<int32_t>(r.DetallesNoSujetaImporteTAIReglasLocalizacionTiene)};
    const bool porFactura = facturaExenta || facturaNoExenta || EsSi(facturaNoSujeta.tiene7_14) ||
                            EsSi(facturaNoSujeta.tiene9) || EsSi(facturaNoSujeta.tieneTai);

    const bool serviciosExenta = TieneLineas(r.DetallesPrestacionServiciosSujetaExenta, "DetallesPrestacionServiciosSujetaExenta");
    const bool serviciosNoExenta =
        TieneLineas(r.DetallesPrestacionServiciosSujetaNoExenta, "DetallesPrestacionServiciosSujetaNoExenta");
    const bool entregaExenta = TieneLineas(r.DetallesEntregaSujetaExenta, "DetallesEntregaSujetaExenta");
    const bool entregaNoExenta = TieneLineas(r.DetallesEntregaSujetaNoExenta, "DetallesEntregaSujetaNoExenta");
    const NoSujetas serviciosNoSujeta{
        r.DetallesPrestacionServiciosNoSujetaImportePorArticulos7_14_Otros,
        r.DetallesPrestacionServiciosNoSujetaImportePorArticulos9_Otros,
        r.DetallesPrestacionServiciosNoSujetaImporteTAIReglasLocalizacion,
        static_cast<int32_t>(r.DetallesPrestacionServiciosNoSujetaImportePorArticulos7_14_OtrosTiene),
        static_cast<int32_t>(r.DetallesPrestacionServiciosNoSujetaImportePorArticulos9_OtrosTiene),
        static_cast<int32_t>(r.DetallesPrestacionServiciosNoSujetaImporteTAIReglasLocalizacionTiene)};
    const NoSujetas entregaNoSujeta{r.DetallesEntregaNoSujetaImportePorArticulos7_14_Otros,
                                    r.DetallesEntregaNoSujetaImportePorArticulos9_Otros,
                                    r.DetallesEntregaNoSujetaImporteTAIReglasLocalizacion,
                                    static_cast<int32_t>(r.DetallesEntregaNoSujetaImportePorArticulos7_14_OtrosTiene),
                                    static_cast<int32_t>(r.DetallesEntregaNoSujetaImportePorArticulos9_OtrosTiene),
                                    static_cast<int32_t>(r.DetallesEntregaNoSujetaImporteTAIReglasLocalizacionTiene)};
    const bool serviciosMarcas = EsSi(serviciosNoSujeta.tiene7_14) || EsSi(serviciosNoSujeta.tiene9) ||
                                 EsSi(serviciosNoSujeta.tieneTai);
    const bool entregaMarcas =
        EsSi(entregaNoSujeta.tiene7_14) || EsSi(entregaNoSujeta.tiene9) || EsSi(entregaNoSujeta.tieneTai);
    const bool servicios = serviciosExenta || serviciosNoExenta || serviciosMarcas;
    const bool entrega = entregaExenta || entregaNoExenta || entregaMarcas;

    // Las exentas de entregas de una factura con líneas por factura van dentro del desglose por
    // factura, en el mismo bloque de exentas que las suyas; entonces no hay desglose por tipo de
    // operación, y si el registro trae algo más de él, no cabe en el mensaje.
    const bool facturaSujeta = facturaExenta || facturaNoExenta;
    // For example: invoice-level non-exempt lines plus exempt delivery lines give marcado. The
    // delivery exemptions then join the invoice's Exenta block. Any service data, non-exempt
    // delivery lines or delivery marks in the same record raise the error below. Exempt delivery
    // lines with no invoice-level lines do not give marcado and go by operation type instead.
    const bool marcado = porFactura && facturaSujeta && entregaExenta;
    const bool porTipo = !marcado && (servicios || entrega);
    if (marcado && (servicios || entregaNoExenta || entregaMarcas))
      ErrorValor("sii:TipoDesglose", "la factura tiene desglose por factura y por tipo de operación");
    // Invoice-level marks alone with any operation-type data also end here, because porFactura
    // does not need subject lines.
    if (porFactura && porTipo)
      ErrorValor("sii:TipoDesglose", "la factura tiene desglose por factura y por tipo de operación");
    if (!porFactura && !porTipo) ErrorValor("sii:TipoDesglose", "la factura no tiene desglose");

    x_.Abrir(16, "sii:TipoDesglose");
    if (porFactura) {
      x_.Abrir(16, "sii:DesgloseFactura");
      if (facturaSujeta) {
        x_.Abrir(20, "sii:Sujeta");
        if (facturaExenta || marcado) {
          // The delivery collection is known to exist here, because marcado needs entregaExenta.
          const auto* segunda = marcado ? &*r.DetallesEntregaSujetaExenta : nullptr;
          // The limit of 7 covers both collections together: 4 invoice lines plus 4 delivery lines
          // give 8 and an error.
          const long total = (facturaExenta ? r.DetallesSujetaExenta->Count() : 0) + (segunda ? segunda->Count() : 0);
          if (total > 7) ErrorValor("sii:DetalleExenta", "más de 7 causas de exención");
          x_.Abrir(24, "sii:Exenta");
          if (facturaExenta) DetallesExenta(*r.DetallesSujetaExenta, kSujetaExenta, 28, 32);
          if (segunda) DetallesExenta(*segunda, kEntregaExenta, 28, 31);
          x_.Cerrar(24, "sii:Exenta");
        }
        if (facturaNoExenta) NoExenta(*r.DetallesSujetaNoExenta, kSujetaNoExenta, 24, 28, 28, 32, 36, true);
        x_.Cerrar(20, "sii:Sujeta");
      }
      // In the invoice breakdown, the article mark that belongs to the schema (7/14 for IVA, 9 for
      // IGIC) or the TAI mark opens NoSujeta. The other schema's article mark alone writes nothing
      // here.
      if ((iva_ ? EsSi(facturaNoSujeta.tiene7_14) : EsSi(facturaNoSujeta.tiene9)) || EsSi(facturaNoSujeta.tieneTai))
        NoSujeta(facturaNoSujeta, 20, 28);
      x_.Cerrar(16, "sii:DesgloseFactura");
    } else {
      x_.Abrir(16, "sii:DesgloseTipoOperacion");
      if (servicios) {
        x_.Abrir(18, "sii:PrestacionServicios");
        if (serviciosExenta || serviciosNoExenta) {
          x_.Abrir(20, "sii:Sujeta");
          if (serviciosExenta) {
            if (r.DetallesPrestacionServiciosSujetaExenta->Count() > 7)
              ErrorValor("sii:DetalleExenta", "más de 7 causas de exención");
            x_.Abrir(20, "sii:Exenta");
            DetallesExenta(*r.DetallesPrestacionServiciosSujetaExenta, kServiciosExenta, 24, 28);
            x_.Cerrar(20, "sii:Exenta");
          }
          if (serviciosNoExenta)
            NoExenta(*r.DetallesPrestacionServiciosSujetaNoExenta, kServiciosNoExenta, 20, 28, 24, 28, 32, false);
          x_.Cerrar(20, "sii:Sujeta");
        }
        if (serviciosMarcas) NoSujeta(serviciosNoSujeta, 20, 25);
        x_.Cerrar(18, "sii:PrestacionServicios");
      }
      if (entrega) {
        x_.Abrir(20, "sii:Entrega");
        if (entregaExenta || entregaNoExenta) {
          x_.Abrir(20, "sii:Sujeta");
          if (entregaExenta) {
            if (r.DetallesEntregaSujetaExenta->Count() > 7) ErrorValor("sii:DetalleExenta", "más de 7 causas de exención");
            x_.Abrir(24, "sii:Exenta");
            DetallesExenta(*r.DetallesEntregaSujetaExenta, kEntregaExenta, 28, 31);
            x_.Cerrar(24, "sii:Exenta");
          }
          if (entregaNoExenta) NoExenta(*r.DetallesEntregaSujetaNoExenta, kEntregaNoExenta, 20, 28, 24, 28, 32, true);
          x_.Cerrar(20, "sii:Sujeta");
        }
        if (entregaMarcas) NoSujeta(entregaNoSujeta, 20, 25);
        x_.Cerrar(20, "sii:Entrega");
      }
      x_.Cerrar(16, "sii:DesgloseTipoOperacion");
    }
    x_.Cerrar(16, "sii:TipoDesglose");
  }

  void DetallesExenta(const vb::Collection& lineas, const MiembrosExenta& m, int sangria, int hojas) {
    // Each line gives one DetalleExenta. A blank cause leaves out CausaExencion, but the base is
    // always written.
    for (const auto& l : lineas) {
      x_.Abrir(sangria, "sii:DetalleExenta");
      const std::string causa = vb::Trim(lector_.Texto(l, m.causa));
      if (!causa.empty()) x_.Hoja(hojas, "sii:CausaExencion", CausaExencionMensaje(causa));
      x_.Hoja(hojas, "sii:BaseImponible", ImporteMensaje(lector_.Importe(l, m.base), "sii:BaseImponible"));
      x_.Cerrar(sangria, "sii:DetalleExenta");
    }
  }

  // sii:NoExenta con su tipo y sus líneas; "recargo": las líneas llevan el recargo de equivalencia
  // (IVA) cuando su tipo no es cero.
  void NoExenta(const vb::Collection& lineas, const MiembrosNoExenta& m, int sangria, int sangriaTipo,
                int sangriaDesglose, int sangriaDetalle, int hojas, bool recargo) {
    // At most 6 rates in IVA and 9 in IGIC. TipoNoExenta is computed from the same lines before
    // the details are written.
    const long maximo = iva_ ? 6 : 9;
    if (lineas.Count() > maximo)
      ErrorValor(iva_ ? "sii:DetalleIVA" : "sii:DetalleIGIC", "más de " + std::to_string(maximo) + " tipos impositivos");
    const char* desglose = iva_ ? "sii:DesgloseIVA" : "sii:DesgloseIGIC";
    const char* detalle = iva_ ? "sii:DetalleIVA" : "sii:DetalleIGIC";
    x_.Abrir(sangria, "sii:NoExenta");
    x_.Hoja(sangriaTipo, "sii:TipoNoExenta", TipoNoExenta(lector_, lineas, m.tipoNoExenta));
    x_.Abrir(sangriaDesglose, desglose);
    for (const auto& l : lineas) {
      x_.Abrir(sangriaDetalle, detalle);
      x_.Hoja(hojas, "sii:TipoImpositivo", ImporteMensaje(lector_.Importe(l, m.tipo), "sii:TipoImpositivo"));
      x_.Hoja(hojas, "sii:BaseImponible", ImporteMensaje(lector_.Importe(l, m.base), "sii:BaseImponible"));
      x_.Hoja(hojas, "sii:CuotaRepercutida", ImporteMensaje(lector_.Importe(l, m.cuota), "sii:CuotaRepercutida"));
      // The surcharge needs the IVA schema, a caller that asks for it and a table that names it.
      // The surcharge fee is written only when the surcharge rate is not "0".
      if (iva_ && recargo && m.tipoRecargo) {
        const std::string tipoRecargo = ImporteMensaje(lector_.Importe(l, m.tipoRecargo), "sii:TipoRecargoEquivalencia");
        if (tipoRecargo != "0") {
          x_.Hoja(hojas, "sii:TipoRecargoEquivalencia", tipoRecargo);
          x_.Hoja(hojas, "sii:CuotaRecargoEquivalencia",
                  ImporteMensaje(lector_.Importe(l, m.cuotaRecargo), "sii:CuotaRecargoEquivalencia"));
        }
      }
      x_.Cerrar(sangriaDetalle, detalle);
    }
    x_.Cerrar(sangriaDesglose, desglose);
    x_.Cerrar(sangria, "sii:NoExenta");
  }

  // sii:NoSujeta: los artículos 7 y 14 (IVA) o 9 (IGIC) y las reglas de localización, según sus marcas.
  void NoSujeta(const NoSujetas& n, int sangria, int hojas) {
    // Only the article amount of this schema is considered: 7/14 for IVA, 9 for IGIC. The TAI
    // amount goes by its own mark.
    const bool articulos = iva_ ? EsSi(n.tiene7_14) : EsSi(n.tiene9);
    x_.Abrir(sangria, "sii:NoSujeta");
    if (articulos) {
      const char* elemento = iva_ ? "sii:ImportePorArticulos7_14_Otros" : "sii:ImportePorArticulos9_Otros";
      x_.Hoja(hojas, elemento, ImporteMensaje(iva_ ? n.art7_14 : n.art9, elemento));
    }
    if (EsSi(n.tieneTai))
      x_.Hoja(hojas, "sii:ImporteTAIReglasLocalizacion", ImporteMensaje(n.tai, "sii:ImporteTAIReglasLocalizacion"));
    x_.Cerrar(sangria, "sii:NoSujeta");
  }

  // Impuestos especiales de Canarias: sólo existen en el esquema de IGIC.
  void ImpuestosEspeciales(const DetallesEmitidas& r) {
    if (iva_) return;
    EscribirOperacionSujetaAiem(x_, r.IGICCuotaAIEM);
    // The key is text read with Val. Any value above 0 and up to 3 opens the block, and a fraction
    // such as 2.5 is truncated to 2 by the cast. Blank or non-numeric text gives 0 and no block.
    const double clave = vb::Val(r.IGICIIEECACClavedelImpuestoespecial);
    if (clave > 0 && clave <= 3) {
      x_.Abrir(16, "sii:OperacionSujetaIIEEgestCAC");
      x_.Hoja(16, "sii:ClaveImpuestoEspecial", DosCifras(static_cast<int64_t>(clave)));
      if (!EnBlanco(r.IGICIIEECACExenta)) x_.Hoja(16, "sii:Exenta", vb::Trim(r.IGICIIEECACExenta));
      if (!EnBlanco(r.IGICIIEECACRegimensuspensivo))
        x_.Hoja(16, "sii:RegimenSuspensivo", vb::Trim(r.IGICIIEECACRegimensuspensivo));
      x_.Hoja(16, "sii:CuotaIIEECAC", ImporteMensaje(r.IGICIIEECACCuota, "sii:CuotaIIEECAC"));
      x_.Cerrar(16, "sii:OperacionSujetaIIEEgestCAC");
    }
  }

  // The writer belongs to the caller and must outlive this object, which lasts only for one
  // EscribirXml.
  EscritorXml& x_;
  bool iva_;
  LectorMiembros lector_;
};

}  // namespace

void SiiEmitidas::EscribirXml(EscritorXml& x, bool iva) {
  // Unos 2,8 kB por factura: se reserva de una vez para no copiar el texto al crecer.
  x.Reservar(4096 + static_cast<size_t>(NumeroDetalles()) * 3072);
  // Un valor de ruta que ningún registro da queda vacío (no el de un mensaje anterior).
  ejercicio_.clear();
  periodo_.clear();
  AbrirSobre(x, iva);
  x.Abrir(9, "siiLR:SuministroLRFacturasEmitidas");
  EscribirCabecera(x, *Emisor());
  EscritorEmitidas escritor(x, iva);
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& r = Detalle<DetallesEmitidas>(i);
    // The route values are the last non-blank year and period among the records. Destino reads
    // them, so it depends on an earlier EscribirXml call.
    if (!EnBlanco(r.Ejercicio)) ejercicio_ = r.Ejercicio;
    if (!EnBlanco(r.Periodo)) periodo_ = r.Periodo;
    // One writer and one member cache serve every record. Each record is written inside
    // PorRegistro with its index.
    PorRegistro(i, [&] { escritor.Registro(r); });
  }
  x.Cerrar(9, "siiLR:SuministroLRFacturasEmitidas");
  CerrarSobre(x);
}

DestinoMensaje SiiEmitidas::Destino(const std::string& RutaXML) {
  // Passes RutaXML together with the year and period left by the last EscribirXml, either of which
  // may be empty.
  return DestinoEjercicioPeriodo(RutaXML, ejercicio_, periodo_);
}

}  // namespace VxSIIGCol
