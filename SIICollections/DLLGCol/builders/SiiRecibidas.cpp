// Mensaje del libro de facturas recibidas: escritores de IVA y de IGIC.
#include "DLLGCol/builders/SiiRecibidas.h"

#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"
#include <vector>

#include "vb/Formato.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

// Both record types are defined from the same field-list macros that declare their fields in the
// header, so a field is added or reordered in one place.
VB_DEFINIR_REGISTRO(DetalleRecibidas, kLibreria, VXSII_CAMPOS_DetalleRecibidas)
VB_DEFINIR_REGISTRO(DetalleIva, kLibreria, VXSII_CAMPOS_DetalleIva)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiRecibidas)

namespace {

// Turns an enumeration value into its plain number so the writers can compare it with literal
// codes and print it with DosCifras.
template <class E>
int32_t Num(E v) {
  return static_cast<int32_t>(v);
}

// Código del tipo de factura de cada escritor ("" si no tiene).
std::string CodigoTipoFactura(int32_t t, bool iva) {
  // One table serves both writers: IVA types 1..12 index it as t-1 (3 → "R1", 12 → "LC"), and IGIC
  // types 31..42 as t-31 (38 → "F3", 42 → "LC").
  static const char* const kCodigos[] = {"F1", "F2", "R1", "R2", "R3", "R4", "R5", "F3", "F4", "F5", "F6", "LC"};
  // Checked before the schema branch, so both writers get "24"; Registro then rejects it for IVA.
  if (t == 24) return "24";
  if (iva) {
    if (t >= 1 && t <= 12) return kCodigos[t - 1];
    if (t == 13) return "LC";
    if (t == 35) return "35";
    return "";
  }
  // IGIC has no "LC" for 13 and no "35"; only 25 is added outside the shared range.
  if (t >= 31 && t <= 42) return kCodigos[t - 31];
  if (t == 25) return "25";
  return "";
}

// Una identificación (NIF o IDOtro) de una parte, lista para escribir.
struct Identidad {
  bool porNif = false;     // bloque del NIF (sii:NIF, o IDOtro "ES"/"07" si el tipo es 7)
  bool extranjero = false;  // bloque del documento extranjero
};

// One instance is built per message and reused for every record; Registro is the only entry point,
// and the writer x_ and the IVA/IGIC flag iva_ stay fixed for its lifetime.
class EscritorRecibidas {
public:
  EscritorRecibidas(EscritorXml& x, bool iva) : x_(x), iva_(iva) {}

  void Registro(const DetalleRecibidas& r) {
    // The type code is resolved and checked before the record's opening tag is written.
    const std::string codigo = CodigoTipoFactura(Num(r.TipoFactura), iva_);
    // "35" y "24" no existen en el esquema de IVA: tampoco se puede presentar así.
    if (codigo.empty() || (iva_ && (codigo == "35" || codigo == "24")))
      ErrorValor("sii:TipoFactura",
                 "el tipo de factura " + std::to_string(Num(r.TipoFactura)) + " no tiene código en este libro");
    x_.Abrir(9, "siiLR:RegistroLRFacturasRecibidas");
    // The children are written in this fixed order, and each call emits its own elements, so
    // reordering the calls reorders the message.
    Identificacion(r);
    x_.Abrir(12, "siiLR:FacturaRecibida");
    DatosFactura(r, codigo);
    Desglose(r);
    Contraparte(r);
    Contabilidad(r);
    x_.Cerrar(12, "siiLR:FacturaRecibida");
    x_.Cerrar(9, "siiLR:RegistroLRFacturasRecibidas");
  }

private:
  void Identificacion(const DetalleRecibidas& r) {
    x_.Abrir(13, "sii:PeriodoLiquidacion");
    x_.Hoja(17, "sii:Ejercicio", EjercicioMensaje(r.Ejercicio));
    // Only the first two characters of Periodo are written.
    x_.Hoja(17, "sii:Periodo", vb::Left(r.Periodo, 2));
    x_.Cerrar(12, "sii:PeriodoLiquidacion");
    x_.Abrir(12, "siiLR:IDFactura");
    x_.Abrir(17, "sii:IDEmisorFactura");
    Emisor(r);
    x_.Cerrar(17, "sii:IDEmisorFactura");
    x_.Hoja(17, "sii:NumSerieFacturaEmisor",
            NumeroFacturaMensaje(r.IDFactura_NumSerieFacturaEmisor, "sii:NumSerieFacturaEmisor"));
    // The summary end number is optional. IVA only trims it, while IGIC cleans the text first and
    // then trims it.
    if (!EnBlanco(r.zOP_IDFactura_NumSerieFacturaEmisorResumenFin)) {
      const std::string fin = iva_ ? vb::Trim(r.zOP_IDFactura_NumSerieFacturaEmisorResumenFin)
                                   : vb::Trim(LimpiarTexto(r.zOP_IDFactura_NumSerieFacturaEmisorResumenFin));
      x_.Hoja(17, "sii:NumSerieFacturaEmisorResumenFin", NumeroFacturaMensaje(fin, "sii:NumSerieFacturaEmisorResumenFin"));
    }
    x_.Hoja(17, "sii:FechaExpedicionFacturaEmisor", FechaMensaje(r.IDFactura_FechaExpedicion_dd_mm_yyyy));
    x_.Cerrar(12, "siiLR:IDFactura");
  }

  // El esquema admite una sola identificación: si se dan las dos, la del NIF; si ninguna, el
  // registro es un error.
  static Identidad Elegir(bool porNif, bool extranjero) {
    // If both are given, the NIF wins: (true, true) gives {true, false} and (false, true) gives
    // {false, true}. If neither is given, it is reported as a value error.
    if (!porNif && !extranjero) ErrorValor("sii:IDEmisorFactura", "ni NIF ni documento extranjero");
    return {porNif, !porNif && extranjero};
  }

  void TipoValido(int32_t tipo, const char* que) {
    // IVA accepts types 2..7 and IGIC 3..7, so type 2 passes only in IVA. A failing type is shown
    // as two digits, e.g. 1 as "01".
    if (tipo < (iva_ ? 2 : 3) || tipo > 7)
      ErrorValor(que, "sin un tipo de identificación válido (" + DosCifras(tipo) + ")");
  }

  void Emisor(const DetalleRecibidas& r) {
    const auto tipo = Num(r.IDFactura_IdEmisor_Otro_IDType);
    const std::string pais = vb::Trim(r.zOPT_IDFactura_IdEmisor_Otro_CodigoPais);
    // Types 3, 4 and 6 never take the NIF block in either schema.
    const bool tipoNoNif = tipo == 3 || tipo == 4 || tipo == 6;
    Identidad id;
    if (iva_) {
      // In IVA the NIF is used when it is not blank and the type allows it; the foreign block is
      // possible when either the foreign ID or the country is given.
      id = Elegir(!EnBlanco(r.IDFactura_IdEmisorNIF) && !tipoNoNif, !r.IDFactura_IdEmisor_Otro_ID.empty() || !pais.empty());
    } else {
      // In IGIC the NIF is used for type 7, a blank country or "ES" in any case. The foreign block
      // needs a non-7 type and a country. Type 2 with country "fr" gives foreign only; type 3 with
      // a blank country gives neither, which is an error.
      id = Elegir(!tipoNoNif && (tipo == 7 || pais.empty() || vb::UCase(pais) == "ES"), tipo != 7 && !pais.empty());
    }
    if (id.porNif) {
      BloqueNif(r.IDFactura_IdEmisorNIF, tipo, 21, 26, 26);
      return;
    }
    // El tipo del documento extranjero del emisor: el suyo en IVA, el de la contraparte en IGIC.
    const auto tipoExtranjero = iva_ ? tipo : Num(r.zOPT_Contraparte_IdOtro_IdType);
    TipoValido(tipoExtranjero, "sii:IDType");
    // In IVA with a blank country, the country is the first two characters of the foreign ID
    // ("FR123" → "FR"). Otherwise the stored country field is used as it is, not the trimmed copy.
    const std::string codigo = iva_ && pais.empty() ? vb::Left(r.IDFactura_IdEmisor_Otro_ID, 2) : r.zOPT_IDFactura_IdEmisor_Otro_CodigoPais.Texto();
    x_.Abrir(21, "sii:IDOtro");
    x_.Hoja(26, "sii:CodigoPais", codigo);
    x_.Hoja(26, "sii:IDType", DosCifras(tipoExtranjero));
    x_.Hoja(26, "sii:ID", TextoMaximo(r.IDFactura_IdEmisor_Otro_ID, 20, "sii:ID"));
    x_.Cerrar(21, "sii:IDOtro");
  }

  // sii:NIF, o IDOtro "ES"/"07" con el NIF como documento cuando el tipo es 7.
  void BloqueNif(const std::string& nif, int32_t tipo, int sangria, int sangriaPais, int sangriaResto) {
    // A blank NIF is an error even for type 7, where it becomes the IDOtro document.
    if (EnBlanco(nif)) ErrorValor("sii:NIF", "el NIF está en blanco");
    if (tipo != 7) {
      x_.Hoja(sangria, "sii:NIF", nif);
      return;
    }
    x_.Abrir(sangria, "sii:IDOtro");
    x_.Hoja(sangriaPais, "sii:CodigoPais", "ES");
    x_.Hoja(sangriaResto, "sii:IDType", "07");
    x_.Hoja(sangriaResto, "sii:ID", TextoMaximo(nif, 20, "sii:ID"));
    x_.Cerrar(sangria, "sii:IDOtro");
  }

  void DatosFactura(const DetalleRecibidas& r, const std::string& codigo) {
    x_.Hoja(16, "sii:TipoFactura", codigo);
    const auto rectificativa = Num(r.zOPT_TipoRectificativa);
    // Value 2 writes "S" and 1 writes "I"; any other value leaves the element out.
    if (rectificativa == 2 || rectificativa == 1) x_.Hoja(16, "sii:TipoRectificativa", rectificativa == 2 ? "S" : "I");
    if (!EnBlanco(r.zOPT_FACT_Agrupadas_NumSerie)) {
      x_.Abrir(16, "sii:FacturasAgrupadas");
      x_.Abrir(20, "sii:IDFacturaAgrupada");
      x_.Hoja(24, "sii:NumSerieFacturaEmisor", NumeroFacturaMensaje(r.zOPT_FACT_Agrupadas_NumSerie, "sii:FacturasAgrupadas"));
      x_.Hoja(24, "sii:FechaExpedicionFacturaEmisor", FechaMensaje(r.zOPT_FACT_Agrupadas_FechaExpedicion_dd_mm_yyyy));
      x_.Cerrar(20, "sii:IDFacturaAgrupada");
      x_.Cerrar(16, "sii:FacturasAgrupadas");
    }
    // Grouped invoices need only a number, but rectified invoices need both a number and a
    // non-zero date, or the block is skipped.
    if (!EnBlanco(r.zOPT_FACT_Rectificadas_NumSerie) && !r.zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy.EsCero()) {
      x_.Abrir(16, "sii:FacturasRectificadas");
      x_.Abrir(20, "sii:IDFacturaRectificada");
      x_.Hoja(24, "sii:NumSerieFacturaEmisor",
              NumeroFacturaMensaje(r.zOPT_FACT_Rectificadas_NumSerie, "sii:FacturasRectificadas"));
      x_.Hoja(24, "sii:FechaExpedicionFacturaEmisor", FechaMensaje(r.zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy));
      x_.Cerrar(20, "sii:IDFacturaRectificada");
      x_.Cerrar(16, "sii:FacturasRectificadas");
    }
    // Amounts are only sent for rectification type 2 ("S"). IVA always writes the quota, while
    // IGIC leaves out a quota that formats as "0"; the surcharge (IVA) and implicit charge (IGIC)
    // are written only when not "0".
    if (rectificativa == 2) {
      x_.Abrir(16, "sii:ImporteRectificacion");
      x_.Hoja(24, "sii:BaseRectificada", ImporteMensaje(r.zOPT_Importe_Rectificadas_BASE, "sii:BaseRectificada"));
      const std::string cuota = ImporteMensaje(r.zOPT_Importe_Rectificadas_CUOTA, "sii:CuotaRectificada");
      if (iva_ || cuota != "0") x_.Hoja(24, "sii:CuotaRectificada", cuota);
      if (iva_) {
        const std::string recargo = ImporteMensaje(r.zOPT_Importe_Rectificadas_RECARGO, "sii:CuotaRecargoRectificado");
        if (recargo != "0") x_.Hoja(24, "sii:CuotaRecargoRectificado", recargo);
      } else {
        const std::string carga = ImporteMensaje(r.zopt_Importe_Rectificadas_IGIC_Carga_Impositiva_Implicita_Rectificada,
                                                 "sii:CargaImpositivaImplicitaRectificada");
        if (carga != "0") x_.Hoja(24, "sii:CargaImpositivaImplicitaRectificada", carga);
      }
      x_.Cerrar(16, "sii:ImporteRectificacion");
    }
    // The operation date is stored as text, so it goes through TextoComoFechaMensaje rather than
    // FechaMensaje.
    if (!EnBlanco(r.zOPT_FechaOperacion_dd_mm_yyyy))
      x_.Hoja(17, "sii:FechaOperacion", TextoComoFechaMensaje(r.zOPT_FechaOperacion_dd_mm_yyyy));
    const auto clave = Num(r.ClaveRegimenEspecial);
    // The key must be 1..99 and is written with two digits, e.g. 5 → "05". The two additional keys
    // are written only when they are non-zero.
    if (clave <= 0 || clave > 99)
      ErrorValor("sii:ClaveRegimenEspecialOTrascendencia", "la clave de régimen " + std::to_string(clave) + " no es válida");
    x_.Hoja(16, "sii:ClaveRegimenEspecialOTrascendencia", DosCifras(clave));
    if (Num(r.zOPT_ClaveRegimenEspecial1) != 0)
      x_.Hoja(16, "sii:ClaveRegimenEspecialOTrascendenciaAdicional1", DosCifras(Num(r.zOPT_ClaveRegimenEspecial1)));
    if (Num(r.zOPT_ClaveRegimenEspecial2) != 0)
      x_.Hoja(16, "sii:ClaveRegimenEspecialOTrascendenciaAdicional2", DosCifras(Num(r.zOPT_ClaveRegimenEspecial2)));
    if (!EnBlanco(r.zOPT_Numero_Registro_Acuerdo_Facturacion)) {
      // El número del acuerdo tiene nombre y largo distintos en cada esquema.
      const char* elemento = iva_ ? "sii:NumRegistroAcuerdoFacturacion" : "sii:NumRegistroAutorizacionFacturacion";
      // The element name and the limit differ: 15 characters for IVA and 12 for IGIC.
      x_.Hoja(16, elemento,
              TextoMaximo(vb::Trim(LimpiarTexto(r.zOPT_Numero_Registro_Acuerdo_Facturacion)), iva_ ? 15 : 12, elemento));
    }
    x_.Hoja(16, "sii:ImporteTotal", ImporteMensaje(r.ImporteTotal, "sii:ImporteTotal"));
    const std::string coste = ImporteMensaje(r.zOPT_Base_Imponible_Coste, "sii:BaseImponibleACoste");
    // Cost base is left out when it formats as "0".
    if (coste != "0") x_.Hoja(17, "sii:BaseImponibleACoste", coste);
    x_.Hoja(16, "sii:DescripcionOperacion",
            TextoMaximo(LimpiarTexto(r.DescripcionOperacion), 500, "sii:DescripcionOperacion"));
    if (!EnBlanco(r.zOPT_Referencia_Externa))
      x_.Hoja(16, "sii:RefExterna", TextoMaximo(LimpiarTexto(r.zOPT_Referencia_Externa), 60, "sii:RefExterna"));
    // Each yes/no flag below writes "S" only when its value is 1; otherwise the element is absent.
    if (Num(r.zOPT_Factura_Simplificada_7_2) == 1) x_.Hoja(16, "sii:FacturaSimplificadaArticulos7.2_7.3", "S");
    EntidadSucedida(r);
    if (Num(r.zOPT_RegPrevioGGEEoREDEMEoCompetencia) == 1)
      x_.Hoja(16, iva_ ? "sii:RegPrevioGGEEoREDEMEoCompetencia" : "sii:RegPrevioGGEEoREDEME", "S");
    if (Num(r.zOPT_Macrodato) == 1) x_.Hoja(16, "sii:Macrodato", "S");
    // IGIC only: the Article 25 block is skipped when the good type is 2.
    if (!iva_ && Num(r.zOPT_Tipo_Bien_Art_25) != 2) Articulo25(r);
  }

  void EntidadSucedida(const DetalleRecibidas& r) {
    const std::string nombre = vb::Trim(LimpiarTexto(r.zOPT_Entidad_Sucedida_Nombre));
    const std::string nif = vb::Trim(r.zOPT_Entidad_Sucedida_Nif);
    // A name is required. In IGIC a missing NIF silently drops the block, while in IVA it falls
    // through to the error below.
    if (nombre.empty() || (!iva_ && nif.empty())) return;
    // Sin NIF el esquema rechaza la entidad sucedida.
    if (nif.empty()) ErrorValor("sii:EntidadSucedida", "la entidad sucedida no tiene NIF");
    x_.Abrir(16, "sii:EntidadSucedida");
    x_.Hoja(20, "sii:NombreRazon", TextoMaximo(LimpiarTexto(r.zOPT_Entidad_Sucedida_Nombre), 120, "sii:EntidadSucedida"));
    x_.Hoja(20, "sii:NIF", nif);
    x_.Cerrar(16, "sii:EntidadSucedida");
  }

  void Articulo25(const DetalleRecibidas& r) {
    x_.Linea(16, "<sii:DatosArticulo25 >");
    x_.Abrir(20, "sii:DetalleArticulo25");
    x_.Hoja(26, "sii:PagoAnticipadoArt25", Num(r.zOPT_Pago_Anticipado_Art_25) != 0 ? "S" : "N");
    const auto bien = Num(r.zOPT_Tipo_Bien_Art_25);
    // Good type 0 maps to "01" and 1 to "02"; others print as-is with two digits (3 → "03"). Type
    // 2 never reaches here because DatosFactura filters it out.
    x_.Hoja(26, "sii:TipoBienArt25", bien == 0 ? "01" : bien == 1 ? "02" : DosCifras(bien));
    const auto documento = Num(r.zOPT_Tipo_Docum_Art_25);
    // The document block opens if any one of protocol, notary or document type is present; each
    // child is then written only if it has its own value.
    if (!EnBlanco(r.zOPT_Numero_Protocolo_Art_25) || !EnBlanco(r.zOPT_Apellidos_Nombre_Notario_Art_25) || documento != 0) {
      x_.Abrir(26, "sii:IDDocumentoArt25");
      // Un tipo de documento sin fijar ("00") no existe en el esquema: se deja fuera (es opcional).
      if (documento != 0) x_.Hoja(26, "sii:TipoDocumArt25", DosCifras(documento));
      if (!EnBlanco(r.zOPT_Numero_Protocolo_Art_25))
        x_.Hoja(26, "sii:NumeroProtocolo", TextoMaximo(LimpiarTexto(r.zOPT_Numero_Protocolo_Art_25), 6, "sii:NumeroProtocolo"));
      if (!EnBlanco(r.zOPT_Apellidos_Nombre_Notario_Art_25))
        x_.Hoja(26, "sii:ApellidosNombreNotario",
                TextoMaximo(LimpiarTexto(r.zOPT_Apellidos_Nombre_Notario_Art_25), 120, "sii:ApellidosNombreNotario"));
      x_.Cerrar(26, "sii:IDDocumentoArt25");
    }
    x_.Cerrar(20, "sii:DetalleArticulo25");
    x_.Cerrar(16, "sii:DatosArticulo25");
  }

  // La línea sólo con su base: factura exenta, no sujeta en parte con cuota cero, o con
  // compensación del régimen agrario.
  static bool SoloBase(const DetalleRecibidas& r, const DetalleIva& l) {
    // Exempt invoices always send base only. Partly non-subject ones send base only when the quota
    // formats as "0" (e.g. 0.00). Otherwise base only applies when the REAGYP percentage is
    // non-zero.
    if (Num(r.zopt_Factura_Exenta) == 1) return true;
    if (Num(r.zopt_Factura_NoSujetaParte) == 1) return FormatearImporte(l.Cuota) == "0";
    return FormatearImporte(l.PorcentREAGYP) != "0";
  }

  void TipoBaseCuota(const DetalleIva& l) {
    x_.Hoja(36, "sii:TipoImpositivo", ImporteMensaje(l.TipoImpositivo, "sii:TipoImpositivo"));
    x_.Hoja(36, "sii:BaseImponible", ImporteMensaje(l.Base, "sii:BaseImponible"));
    x_.Hoja(36, "sii:CuotaSoportada", ImporteMensaje(l.Cuota, "sii:CuotaSoportada"));
  }

  void ParteBase(const DetalleRecibidas& r, const DetalleIva& l) {
    if (SoloBase(r, l)) x_.Hoja(36, "sii:BaseImponible", ImporteMensaje(l.Base, "sii:BaseImponible"));
    else TipoBaseCuota(l);
  }

  // Writes the element only when its formatted amount is not "0"; the default indentation 36
  // matches the line detail level.
  void SiNoCero(const char* elemento, double v, int sangria = 36) {
    const std::string t = ImporteMensaje(v, elemento);
    if (t != "0") x_.Hoja(sangria, elemento, t);
  }

  void Compensacion(const DetalleIva& l) {
    const std::string porcentaje = ImporteMensaje(l.PorcentREAGYP, "sii:PorcentCompensacionREAGYP");
    // Both compensation elements depend on the percentage alone, so the amount is written even
    // when it formats as "0".
    if (porcentaje == "0") return;
    x_.Hoja(36, "sii:PorcentCompensacionREAGYP", porcentaje);
    x_.Hoja(36, "sii:ImporteCompensacionREAGYP", ImporteMensaje(l.ImporteREAGYP, "sii:ImporteCompensacionREAGYP"));
  }

  void Desglose(const DetalleRecibidas& r) {
    // A missing collection is raised as an unset-object error, while an empty collection is
    // accepted.
    if (!r.DetallesdeIVA) vb::Raise(vb::errObjetoNoEstablecido, "DetallesdeIVA no tiene colección", kLibreria);
    std::vector<const DetalleIva*> lineas;
    // Pointers to the typed lines are gathered first so the count can be checked against the limit
    // before any line is written.
    for (const auto& v : *r.DetallesdeIVA) lineas.push_back(&*ObjetoTipado<DetalleIva>(v));
    x_.Abrir(28, "sii:DesgloseFactura");
    // Sin líneas el desglose queda vacío: un bloque de IVA o IGIC sin detalles no pasa el esquema.
    if (!lineas.empty()) Lineas(r, lineas);
    x_.Cerrar(24, "sii:DesgloseFactura");
  }

  void Lineas(const DetalleRecibidas& r, const std::vector<const DetalleIva*>& lineas) {
    // Line limits: 6 for IVA and 9 for IGIC.
    const size_t maximo = iva_ ? 6 : 9;
    const char* detalle = iva_ ? "sii:DetalleIVA" : "sii:DetalleIGIC";
    const bool inversion = r.EsInversionSujetoPasivo;
    if (iva_) {
      if (lineas.size() > maximo) ErrorValor(detalle, "más de 6 tipos impositivos");
      const bool bien = !r.BiendeinversionMarca.empty();
      x_.Abrir(28, inversion ? "sii:InversionSujetoPasivo" : "sii:DesgloseIVA");
      for (const DetalleIva* l : lineas) {
        x_.Abrir(32, detalle);
        // Reverse-charge lines always carry rate, base and quota and never carry compensation;
        // other lines go through SoloBase.
        if (inversion) TipoBaseCuota(*l);
        else ParteBase(r, *l);
        SiNoCero("sii:TipoRecargoEquivalencia", l->TipoRE);
        SiNoCero("sii:CuotaRecargoEquivalencia", l->CuotaRe);
        if (!inversion) Compensacion(*l);
        // The investment-good mark is repeated on every line whenever the text is non-empty.
        if (bien) x_.Hoja(40, "sii:BienInversion", "S");
        x_.Cerrar(32, detalle);
      }
      x_.Cerrar(28, inversion ? "sii:InversionSujetoPasivo" : "sii:DesgloseIVA");
    } else if (!inversion) {
      if (lineas.size() > maximo) ErrorValor(detalle, "más de 9 tipos impositivos");
      x_.Abrir(29, "sii:DesgloseIGIC");
      for (const DetalleIva* l : lineas) {
        x_.Abrir(32, detalle);
        ParteBase(r, *l);
        SiNoCero("sii:CargaImpositivaImplicita", l->CargaImpositivaImplicita);
        SiNoCero("sii:CuotaRecargoMinorista", l->CuotaRecargoMinorista);
        Compensacion(*l);
        x_.Cerrar(32, detalle);
      }
      x_.Cerrar(29, "sii:DesgloseIGIC");
    } else {
      // Inversión del sujeto pasivo en IGIC: la primera línea en su bloque y las demás juntas en un
      // solo sii:DesgloseIGIC (el esquema admite uno).
      if (lineas.size() > 1 + maximo) ErrorValor(detalle, "más de 9 tipos impositivos");
      for (size_t i = 0; i < lineas.size(); ++i) {
        if (i == 0) x_.Abrir(29, "sii:InversionSujetoPasivo");
        if (i == 1) x_.Abrir(29, "sii:DesgloseIGIC");
        x_.Abrir(32, detalle);
        TipoBaseCuota(*lineas[i]);
        x_.Cerrar(32, detalle);
        if (i == 0) x_.Cerrar(29, "sii:InversionSujetoPasivo");
      }
      if (lineas.size() > 1) x_.Cerrar(29, "sii:DesgloseIGIC");
    }
  }

  void Contraparte(const DetalleRecibidas& r) {
    const auto tipo = Num(r.zOPT_Contraparte_IdOtro_IdType);
    const std::string pais = vb::Trim(r.zOPT_Contraparte_IdOtro_CodigoPais);
    const bool tipoNoNif = tipo == 3 || tipo == 4 || tipo == 6;
    // The foreign block needs a non-7 type and a country in both schemas. Only the NIF condition
    // differs between IVA and IGIC.
    const bool extranjero = tipo != 7 && !pais.empty();
    const Identidad id =
        iva_ ? Elegir(!EnBlanco(r.IDFactura_IdEmisorNIF) && !tipoNoNif, extranjero)
             : Elegir(!tipoNoNif && (tipo == 7 || pais.empty() || vb::UCase(pais) == "ES"), extranjero);
    x_.Abrir(16, "sii:Contraparte");
    x_.Hoja(20, "sii:NombreRazon", TextoMaximo(LimpiarTexto(r.Contraparte_NombreRazon), 120, "sii:Contraparte"));
    if (id.porNif) {
      BloqueNif(r.Contraparte_Nif, tipo, 20, 24, 24);
    } else {
      TipoValido(tipo, "sii:IDType");
      x_.Abrir(20, "sii:IDOtro");
      // The trimmed country is written here, unlike the issuer block, which writes the stored
      // field.
      x_.Hoja(26, "sii:CodigoPais", pais);
      x_.Hoja(24, "sii:IDType", DosCifras(tipo));
      x_.Hoja(24, "sii:ID", TextoMaximo(r.zOPT_Contraparte_IdOtro_ID, 20, "sii:ID"));
      x_.Cerrar(20, "sii:IDOtro");
    }
    x_.Cerrar(16, "sii:Contraparte");
  }

  void Contabilidad(const DetalleRecibidas& r) {
    x_.Hoja(16, "sii:FechaRegContable", FechaMensaje(r.FechaContable));
    x_.Hoja(16, "sii:CuotaDeducible", ImporteMensaje(r.Cuotadeducible, "sii:CuotaDeducible"));
    // IVA ends after the accounting date and deductible quota; everything below is IGIC only.
    if (iva_) return;
    // Only the exact text "S" enables deferred deduction; the year and period are then required in
    // the message.
    if (r.DeducirEnPeriodoPosterior == "S") {
      // Nombres del esquema: sii:ADeducirEnPeriodoPosterior y sii:EjercicioDeduccion.
      x_.Hoja(16, "sii:ADeducirEnPeriodoPosterior", r.DeducirEnPeriodoPosterior);
      // The year must be exactly four characters and must come back unchanged from
      // EjercicioMensaje.
      if (r.EjercicioDeducccion.size() != 4 || EjercicioMensaje(r.EjercicioDeducccion) != r.EjercicioDeducccion)
        ErrorValor("sii:EjercicioDeduccion", "\"" + r.EjercicioDeducccion.Texto() + "\" no es un año");
      x_.Hoja(16, "sii:EjercicioDeduccion", r.EjercicioDeducccion);
      x_.Hoja(16, "sii:PeriodoDeduccion", r.PeriodoDeduccion);
    }
    EscribirOperacionSujetaAiem(x_, r.CuotaAIEM);
    const double clave = vb::Val(r.ClavedelImpuestoespecial);
    // The key text is read with Val and accepted only in 1..3, then truncated to an integer, so
    // "2.5" is written as "02". Any other value leaves the block out.
    if (clave >= 1 && clave <= 3) {
      x_.Abrir(16, "sii:OperacionSujetaIIEEgestCAC");
      x_.Hoja(16, "sii:ClaveImpuestoEspecial", DosCifras(static_cast<int64_t>(clave)));
      x_.Hoja(16, "sii:Exenta", Num(r.Exenta) == 1 ? "S" : "N");
      x_.Hoja(16, "sii:RegimenSuspensivo", Num(r.Regimensuspensivo) == 1 ? "S" : "N");
      x_.Hoja(16, "sii:CuotaIIEECAC", ImporteMensaje(r.CuotaIIEECAC, "sii:CuotaIIEECAC"));
      x_.Cerrar(16, "sii:OperacionSujetaIIEEgestCAC");
    }
  }

  EscritorXml& x_;
  bool iva_;
};

}  // namespace

void SiiRecibidas::EscribirXml(EscritorXml& x, bool iva) {
  // Reserves 4096 bytes plus 3072 per record, e.g. 10 records → 34816.
  x.Reservar(4096 + static_cast<size_t>(NumeroDetalles()) * 3072);
  // Un valor de ruta que ningún registro da queda vacío (no el de un mensaje anterior).
  ejercicio_.clear();
  periodo_.clear();
  // The envelope and the supply element wrap the header and all records, so they are closed in
  // reverse order after the loop.
  AbrirSobre(x, iva);
  x.Abrir(9, "siiLR:SuministroLRFacturasRecibidas");
  EscribirCabecera(x, *Emisor());
  EscritorRecibidas escritor(x, iva);
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& r = Detalle<DetalleRecibidas>(i);
    // The last record with a non-blank year or period sets the values Destino later uses for the
    // output path.
    if (!EnBlanco(r.Ejercicio)) ejercicio_ = r.Ejercicio;
    if (!EnBlanco(r.Periodo)) periodo_ = r.Periodo;
    // Each record is written through PorRegistro with its 1-based index.
    PorRegistro(i, [&] { escritor.Registro(r); });
  }
  x.Cerrar(9, "siiLR:SuministroLRFacturasRecibidas");
  CerrarSobre(x);
}

}  // namespace VxSIIGCol
