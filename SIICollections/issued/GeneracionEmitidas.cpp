// Generación del mensaje de emitidas a través de la librería: sólo por nombre (CrearObjeto y las
// propiedades publicadas de SiiCabecera, DetallesEmitidas y SiiEmitidas).
#include "issued/GeneracionEmitidas.h"

#include <array>

#include "shared/LogControl.h"
#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/CrearObjeto.h"
#include "common/FacturasFuera.h"
#include "common/Programa.h"
#include "common/TiposFactura.h"
#include "common/TiposImpuesto.h"
#include "hostutilities/HostUtilities.h"
#include "issued/RegistrosEmitidas.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

using vb::Variant;

// Un texto que se lee como el número 0 es cero; uno vacío no lo es.
bool EsCero(const std::string& texto) {
  // TextoANumeroEs yields no value for text it cannot read as a number, so empty or non-numeric
  // text counts as not zero here.
  const auto n = vb::TextoANumeroEs(texto);
  return n && *n == 0;
}

// Context string attached to the error log of the initial check; GenerarEmitidasXML builds its own
// version that also carries the count of invoices presented so far.
std::string Contexto() {
  const Programa& p = ElPrograma();
  return std::string("automatico=") + (p.ModoAutomatico ? "True" : "False") +
         "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado);
}

// Caja o colector de un fallo de la generación.
void AvisarFallo(int linea, bool conLinea) {
  // In automatic mode a failure becomes one tab-separated line (error number and description) in
  // the error collector, with no line number and no dialog; otherwise a critical box shows number,
  // description, source and, when conLinea is set, the step number.
  Programa& p = ElPrograma();
  const vb::ErrObjeto& e = vb::Err();
  if (p.ModoAutomatico) {
    p.RegistroErroresAutomatico.Append("Generar Emitidas" + vb::vbTab + std::to_string(e.Number) + ". " +
                                       e.Description + vb::vbCrLf);
    return;
  }
  const std::string dos = vb::vbCrLf + vb::vbCrLf;
  ui::MsgBox(std::to_string(e.Number) + dos + e.Description + dos + e.Source + (conLinea ? std::to_string(linea) : ""),
             ui::vbCritical, "Velmorix SII");
}

// Requisito que falla: caja crítica o línea del colector desatendido.
bool Falla(const std::string& texto) {
  // Always returns false. The callers here ignore the value and return from their step themselves,
  // so their own result flag stays false.
  Programa& p = ElPrograma();
  if (p.ModoAutomatico)
    p.RegistroErroresAutomatico.Append(texto + vb::vbCrLf);
  else
    ui::MsgBox(texto, ui::vbCritical, "Velmorix SII");
  return false;
}

// std::string can hold embedded NUL characters, so the check covers every position, including the
// last.
bool TieneNul(const std::string& texto) { return texto.find('\0') != std::string::npos; }

// Una colección del programa que nunca se creó no se pasa: la del DetallesEmitidas nuevo ya es una
// colección vacía, sin crear (diez mil facturas no reservan ocho colecciones vacías cada una).
void ponerColeccion(vb::Dispatch& d, const char* nombre, const ColeccionRegistro& c) {
  // Skipping an uncreated collection leaves the new object's own empty collection in place rather
  // than overwriting it.
  if (c.Creada()) d.Escribir(nombre, Variant(c.Ptr()));
}

// Escribe las propiedades de la factura en su DetallesEmitidas (sólo las que tocan).
void LlenarFactura(vb::Dispatch& d, const COLEMITIDAS& r, bool incluirAsiento, bool regPrevio) {
  const Programa& p = ElPrograma();
  // Every property is written by name through the dispatch object; a name the library does not
  // publish only fails when written.
  auto poner = [&](const char* nombre, const Variant& v) { d.Escribir(nombre, v); };
  // Dates are handed over as Variant dates converted from the record's text, except the operation
  // date, which is written as formatted text.
  auto fecha = [](const std::string& texto) { return Variant(texto).ComoFecha(); };
  poner("Ejercicio", r.COLEM01PERIODOLIQUIDACIONEJERCICIO);
  poner("Periodo", r.COLEM02PERIODOLIQUIDACIONPERIODO);
  poner("IDFactura_IDEmisorFactura_NIF", r.COLEM03IDFACTURAIDEMISORFACTURANIF);
  poner("IDFactura_NumSerieFacturaEmisor", r.COLEM04NUMSERIEFACTURAEMISOR);
  if (!r.COLEM05NUMSERIEFACTURAEMISORRESUMENFIN.empty())
    poner("zOPT_IDFACTURA_NumSerieFacturaEmisorResumenFin", r.COLEM05NUMSERIEFACTURAEMISORRESUMENFIN);
  poner("IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy", fecha(r.COLEM06FECHAEXPEDICIONFACTURAEMISOR));
  // Library numbering of the invoice type; per IndiceTipoFactura an unrecognised code becomes 0
  // and is still written.
  poner("TipoFactura", IndiceTipoFactura(r.COLEM07FACTURAEXPEDIDATIPOFACTURA));
  if (!r.COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA.empty())
    poner("zOPT_TipoRectificativa", r.COLEM08FACTURAEXPEDIDATIPORECTIVICATIVA == "S" ? 2 : 1);
  const std::string& agrupada = r.COLEM09FACTURAEXPEDIDAFATURASAGRUPADASIDFACTURAAGRUPDANUMSERIEFACTURAEMISOR;
  // Grouped invoice numbers are written only when the text holds at least one '|' separator, so a
  // single number without it is not sent.
  if (!agrupada.empty() && agrupada.find('|') != std::string::npos)
    poner("zOPT_FACT_Agrupadas_NumSerieFacturaEmisor", agrupada);
  const std::string& rectNumero = r.COLEM11FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADANUMSERIEFACTURAEMISOR;
  const std::string& rectFecha = r.COLEM12FACTURAEXPEDIDAFACTURASRECTIFICADASIDFACTURARECTIFICADAFECHAEXPEDICIONFACTURAEMISOR;
  // Both number and date must be non-blank and not read as zero. For example, number "0" is
  // dropped by EsCero, and number "" passes EsCero but is dropped by the Trim test.
  if (!EsCero(rectNumero) && !EsCero(rectFecha) && !vb::Trim(rectNumero).empty() && !vb::Trim(rectFecha).empty()) {
    poner("zOPT_FACT_Rectificadas_NumSerieFacturaEmisor", rectNumero);
    poner("zOPT_FACT_Rectificadas_FechaExpedicionFacturaEmisor_dd_mm_yyyy", fecha(rectFecha));
  }
  // A non-zero rectified base decides it: the rectified quota is then written even when zero,
  // while the surcharge quota also needs an IVA company and a non-zero value.
  if (r.COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA != 0) {
    poner("zOPT_Importe_Rectificadas_BaseRectificada", r.COLEM13FACTURAEXPEDIDAIMPORTERECTIFICACIONBASERECTIFICADA);
    poner("zOPT_Importe_Rectificadas_CuotaRectificada", r.COLEM14FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECTIFICADA);
    if (p.EsEmpresaIVA && r.COLEM15FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECARGORECTIFICADA != 0)
      poner("zOPT_Importe_Rectificadas_IVA_CuotaRecargoRectificada",
            r.COLEM15FACTURAEXPEDIDAIMPORTERECTIFICACIONCUOTARECARGORECTIFICADA);
  }
  // An operation date that does not parse is silently left out.
  if (!r.COLEM16FACTURAEXPEDIDAFECHAOPERACION.empty())
    if (const auto f = vb::TextoAFecha(r.COLEM16FACTURAEXPEDIDAFECHAOPERACION))
      poner("zOPT_FechaOperacion_dd_mm_yyyy", vb::FormatoFecha(*f, "dd-mm-yyyy"));
  // The key text goes through Val and then to a long, so "01" becomes 1.
  poner("ClaveRegimenEspecialOTrascendencia",
        Variant(vb::Val(r.COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA)).ComoLargo());
  const std::string& adicional1 = r.COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1;
  const std::string& adicional2 = r.COLEM19FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL2;
  // The second additional key is looked at only when the first is present; a lone second key is
  // dropped.
  if (!adicional1.empty()) {
    poner("zOPT_ClaveRegimenEspecialOTrascendencia1", Variant(vb::Val(adicional1)).ComoLargo());
    if (!adicional2.empty())
      poner("zOPT_ClaveRegimenEspecialOTrascendencia2", Variant(vb::Val(adicional2)).ComoLargo());
  }
  if (!r.COLEM20FACTURAEXPEDIDANUMREGISTROACUERDOFACTURACION.empty())
    poner("zOPT_Numero_Registro_Acuerdo_Facturacion", r.COLEM20FACTURAEXPEDIDANUMREGISTROACUERDOFACTURACION);
  // Zero totals and zero cost bases are left unset rather than written as 0.
  if (r.COLEM21FACTURAEXPEDIDAIMPORTETOTAL != 0) poner("ImporteTotal", r.COLEM21FACTURAEXPEDIDAIMPORTETOTAL);
  if (r.COLEM22FACTURAEXPEDIDABASEIMPONIBLEACOSTE != 0)
    poner("zOPT_BaseImponibleACosto", r.COLEM22FACTURAEXPEDIDABASEIMPONIBLEACOSTE);
  poner("DescripcionOperacion", r.COLEM23FACTURAEXPEDIDADESCRIPCIONOPERACION);
  // The external reference depends only on the "IncluirAsiento" setting, not on the record.
  if (incluirAsiento) poner("zOPT_Referencia_Externa", r.COLEM24FACTURAEXPEDIDAREFEXTERNA);
  if (r.COLEM25FACTURAEXPEDIDAFACTURASIMPLIFICADAARTICULOS7273 == "S") poner("zOPT_Factura_Simplificada_7_2", 1);
  // Both the name and the NIF of the succeeded entity must be present, or neither is written.
  if (!r.COLEM26FACTURAEXPEDIDAENTIDADSUCEDIDANOMBRERAZON.empty() && !r.COLEM27FACTURAEXPEDIDAENTIDADSUCEDIDANIF.empty()) {
    poner("zOPT_Entidad_Sucedida_Nombre", r.COLEM26FACTURAEXPEDIDAENTIDADSUCEDIDANOMBRERAZON);
    poner("zOPT_Entidad_Sucedida_Nif", r.COLEM27FACTURAEXPEDIDAENTIDADSUCEDIDANIF);
  }
  // The "RegPrevioGGEEoREDEME" setting turns this flag on for every invoice, whatever the record
  // says.
  if (r.COLEM28FACTURAEXPEDIDAREGPREVIOGGEEOREDEMEOCOMPETENCIA == "S" || regPrevio)
    poner("zOPT_RegPrevioGGEEoREDEMEoCompetencia", 1);
  if (r.COLEM29FACTURAEXPEDIDAMACRODATO == "S") poner("zOPT_Macrodato", 1);
  // The property collection is passed for both regimes; only the IGIC branch adds the article 25
  // collection and the IGIC transfer amount.
  ponerColeccion(d, "ZOPT_DetallesInmuebles", r.COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE);
  if (p.EsEmpresaIVA && r.COLEM33FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIVA != 0)
    poner("zOPT_Importe_Transmision_Sujeto_IVA", r.COLEM33FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIVA);
  if (!p.EsEmpresaIVA) {
    ponerColeccion(d, "ZOPT_DatosArticulo25", r.COLEM32FACTURAEXPEDIDADATOSARTICULO25);
    if (r.COLEM34FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIGIC != 0)
      poner("zOPT_Importe_Transmision_Inmuebles_Sujeto_A_IGIC",
            r.COLEM34FACTURAEXPEDIDAIMPORTETRANSMISIONINMUEBLESSUJETOAIGIC);
  }
  if (r.COLEM35FACTURAEXPEDIDAEMITIDAPORTERCEROSODESTINATARIO == "S") poner("zOPT_Emitida_por_TercerosODestinatario", 1);
  if (r.COLEM36FACTURAEXPEDIDAFACTURACIONDISPADICIONALTERCERAYSEXTAYDELMERCADOORGANIZADODELGAS == "S")
    poner("zOPT_FacturacionDispAdicionalTerceraYsextayDelMercadoOrganizadoDelGas", 1);
  if (r.COLEM37FACTURAEXPEDIDAVARIOSDESTINATARIOS == "S") poner("zOPT_VariosDestinatarios", 1);
  if (r.COLEM38FACTURAEXPEDIDACUPON == "S") poner("zOPT_Cupon", 1);
  // Invoices without an identified recipient return here, so no counterpart property is written at
  // all.
  if (r.COLEM39FACTURAEXPEDIDAFACTURASINIDENTIFDESTINATARIOARTICULO61D == "S") {
    poner("zOPT_FacturaSinIdentifDestinatarioAritculo6_1_d", 1);
    return;  // sin contraparte
  }
  poner("Contraparte_NombreRazon", r.COLEM40FACTURAEXPEDIDACONTRAPARTENOMBRERAZON);
  if (!r.COLEM41FACTURAEXPEDIDACONTRAPARTENIFREPRESENTANTE.empty())
    poner("zOPT_Contraparte_NIFRepresentante", r.COLEM41FACTURAEXPEDIDACONTRAPARTENIFREPRESENTANTE);
  // A blank or whitespace-only NIF switches to the foreign identification group: country code, id
  // type (through Val) and id.
  if (!vb::Trim(r.COLEM42FACTURAEXPEDIDACONTRAPARTENIF).empty()) {
    poner("Contraparte_Nif", r.COLEM42FACTURAEXPEDIDACONTRAPARTENIF);
  } else {
    const std::string& pais = r.COLEM43FACTURAEXPEDIDACONTRAPARTEIDOTROCODIGOPAIS;
    // Only "SR" is rewritten, to "RS"; every other country code passes unchanged.
    poner("zOPT_Contraparte_IdOtro_CodigoPais", pais == "SR" ? std::string("RS") : pais);
    poner("zOPT_Contraparte_IdOtro_IdType", Variant(vb::Val(r.COLEM44FACTURAEXPEDIDACONTRAPARTEIDOTROIDTYPE)).ComoLargo());
    poner("zOPT_Contraparte_IdOtro_ID", r.COLEM45FACTURAEXPEDIDACONTRAPARTEIDOTROID);
  }
}

// Las líneas de desglose de la factura, según el tipo de cada una.
void LlenarDesglose(vb::Dispatch& d, const COLEMITIDAS& r) {
  const Programa& p = ElPrograma();
  const bool iva = p.EsEmpresaIVA;
  auto poner = [&](const char* nombre, const Variant& v) { d.Escribir(nombre, v); };
  // Remembers the last detail whose type is 1 to 12; only its collections are written after the
  // loop.
  std::shared_ptr<DETEMITIDAS> ultima;  // la última línea con desglose: sus colecciones son las que quedan
  // Elements that don't resolve to a DETEMITIDAS are skipped without error.
  for (const vb::Variant& elemento : *r.COLEMITIDASDETALLES) {
    const auto det = ElementoDe<DETEMITIDAS>(elemento);
    if (!det) continue;
    const DETEMITIDAS& x = *det;
    const int32_t tipo = x.DETEM01FACTURATIPODESGLOSE;
    // Con cualquier tipo de desglose se pasan todas las colecciones y marcas de la factura, no
    // sólo las del grupo del tipo de la última línea: una factura con líneas de los dos grupos
    // (una venta y una exportación) no pierde ninguna, y el constructor decide cómo caben.
    if (tipo >= 1 && tipo <= 12) {
      ultima = det;
      // IVA companies use the article 7 and 14 amounts, IGIC companies the article 9 ones; the
      // localisation-rule amounts are written for both.
      if (iva) {
        poner("DetallesNoSujetaImportePorArticulos7_14_OtrosTiene", x.DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene);
        poner("DetallesNoSujetaImportePorArticulos7_14_Otros", x.DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROS);
      } else {
        poner("DetallesNoSujetaImportePorArticulos9_OtrosTiene", x.DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROSTiene);
        poner("DetallesNoSujetaImportePorArticulos9_Otros", x.DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROS);
      }
      poner("DetallesNoSujetaImporteTAIReglasLocalizacionTiene", x.DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene);
      poner("DetallesNoSujetaImporteTAIReglasLocalizacion", x.DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACION);
      if (iva) {
        poner("DetallesPrestacionServiciosNoSujetaImportePorArticulos7_14_OtrosTiene",
              x.DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROSTiene);
        poner("DetallesPrestacionServiciosNoSujetaImportePorArticulos7_14_Otros",
              x.DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROS);
      } else {
        poner("DetallesPrestacionServiciosNoSujetaImportePorArticulos9_OtrosTiene",
              x.DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROSTiene);
        poner("DetallesPrestacionServiciosNoSujetaImportePorArticulos9_Otros",
              x.DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROS);
      }
      poner("DetallesPrestacionServiciosNoSujetaImporteTAIReglasLocalizacionTiene",
            x.DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene);
      poner("DetallesPrestacionServiciosNoSujetaImporteTAIReglasLocalizacion",
            x.DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACION);
      if (iva) {
        poner("DetallesEntregaNoSujetaImportePorArticulos7_14_OtrosTiene",
              x.DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROSTiene);
        poner("DetallesEntregaNoSujetaImportePorArticulos7_14_Otros",
              x.DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROS);
      } else {
        poner("DetallesEntregaNoSujetaImportePorArticulos9_OtrosTiene",
              x.DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROSTiene);
        poner("DetallesEntregaNoSujetaImportePorArticulos9_Otros",
              x.DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROS);
      }
      poner("DetallesEntregaNoSujetaImporteTAIReglasLocalizacionTiene",
            x.DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene);
      poner("DetallesEntregaNoSujetaImporteTAIReglasLocalizacion",
            x.DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACION);
    }
    // These IGIC tax fields are written for every detail when the later IGIC mode is on with
    // regime 2, including details whose type is outside 1 to 12.
    if (p.DesdeOctubre2025 && p.RegimenSeleccionado == 2) {
      poner("IGICCuotaAIEM", x.DETEM17DESGLOSETIPOOPERACIONSUJETAAIEMCUOTAAIEM);
      poner("IGICIIEECACClavedelImpuestoespecial", x.DETEM18DESGLOSETIPOOPERACION_IIEECAC_CLAVEDELIMPUESTOESPECIAL);
      poner("IGICIIEECACCuota", x.DETEM18DESGLOSETIPOOPERACION_IIEECAC_CUOTAREPERCUTIDAIIEECAC);
      poner("IGICIIEECACExenta", x.DETEM18DESGLOSETIPOOPERACION_IIEECAC_EXENTA);
      poner("IGICIIEECACRegimensuspensivo", x.DETEM18DESGLOSETIPOOPERACION_IIEECAC_REGIMENSUSPENSIVO);
    }
  }
  // With no detail of type 1 to 12, no subject or exempt collection is written.
  if (!ultima) return;
  const DETEMITIDAS& x = *ultima;
  ponerColeccion(d, "DetallesSujetaExenta", x.DETEM02DESGLOSEFACTURASUJETAEXENTA);
  ponerColeccion(d, "DetallesSujetaNoExenta", x.DETEM03DESGLOSEFACTURASUJETANOEXENTA);
  ponerColeccion(d, "DetallesPrestacionServiciosSujetaExenta", x.DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA);
  ponerColeccion(d, "DetallesPrestacionServiciosSujetaNoExenta", x.DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA);
  ponerColeccion(d, "DetallesEntregaSujetaExenta", x.DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA);
  ponerColeccion(d, "DetallesEntregaSujetaNoExenta", x.DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA);
}

}  // namespace

int32_t IndiceTipoFactura(const std::string& tipoFactura) {
  // The second argument selects IGIC numbering when the company is not an IVA company.
  return NumeroTipoFacturaSii(tipoFactura, !ElPrograma().EsEmpresaIVA, kTiposFacturaEmitidas);
}

int32_t UmbralEmitidas() {
  const Programa& p = ElPrograma();
  // ExcluirAvisos is checked first, so with both options set the threshold is 1. Invoices whose
  // state is at or above it are skipped, so threshold 2 presents states 0 and 1.
  if (p.ExcluirAvisos) return 1;
  if (p.ExcluirErrores) return 2;
  return 3;
}

bool GenerarEmitidasXML01Inicial() {
  Programa& p = ElPrograma();
  // Stays false unless the step runs to its end; a raised error goes to the handler and leaves it
  // false.
  bool resultado = false;
  // The handler logs the failure with the step number and then alerts the user or the collector.
  vb::PasoAPaso paso([&](int linea) {
    LogControl_RegistrarError("sii.xml.emitidas.prepare.failed", "sii.xml", "EmitidasCol", "GenerarEmitidasXML01Inicial",
                              "validate-generation-state", linea, Contexto());
    AvisarFallo(linea, true);
  });
  paso(10, [&] {
    // 1-3. NIF del declarante y, para un menor ("K…"), el de su representante. Un carácter NUL
    // en cualquier posición (también la última) es un NIF roto.
    if (vb::Trim(p.NifEmpresa).empty()) {
      Falla("No se puede generar el fichero SII. Falta NIF del Emisor. Ponga el NIF/CIF en 'Herramientas - "
            "Personalizacion - Empresa - NIF'");
      return;
    }
    // The minor check is case-insensitive on the first letter, and the representative's NIF is
    // read from the "SII" settings of the company NIF.
    if (vb::UCase(vb::Left(p.NifEmpresa, 1)) == "K") {
      const std::string representante = vb::Trim(LeerConfiguracion("NIFRepresentante", p.NifEmpresa, "", "SII"));
      if (representante.empty()) {
        Falla("No se puede generar el fichero SII. Falta NIF del representate del Emisor menor de edad. Ponga el NIF "
              "del representante en el SII,'Personalizacion - NIF Representante Legal de un Menor''");
        return;
      }
      if (TieneNul(representante)) {
        Falla("No se puede generar el fichero SII. El NIF del representante tiene un error. Revise el NIF en "
              "'Personalizacion - NIF Representante Legal de un Menor'");
        return;
      }
    }
    // The company NIF's NUL check comes after the representative checks, so for a "K" NIF a
    // missing representative is reported first.
    if (TieneNul(p.NifEmpresa)) {
      Falla("No se puede generar el fichero SII. El NIF del Emisor tiene un error. Revise el NIF en "
            "Velmorix,'Herramientas - Personalizacion - Empresa - NIF'");
      return;
    }
    // 4. Facturas.
    if (!p.ColeccionEmitidas || p.ColeccionEmitidas->Count() == 0) {
      Falla("No hay facturas emitidas a presentar");
      return;
    }
    resultado = true;
  });
  return resultado;
}

bool GenerarEmitidasXML(const std::string& libroRegistro, const std::string& tipoComunicacion) {
  Programa& p = ElPrograma();
  // Captured by the handler so the log shows how many invoices were already added when a step
  // failed.
  int32_t presentadas = 0;
  bool fallo = false;
  std::string motivoFallo;
  // Sets fallo and keeps the error text, which is only examined after the file step.
  vb::PasoAPaso paso([&](int linea) {
    fallo = true;
    motivoFallo = std::to_string(vb::Err().Number) + ". " + vb::Err().Description;
    LogControl_RegistrarError("sii.xml.emitidas.generate.failed", "sii.xml", "EmitidasCol", "GenerarEmitidasXML",
                              "build-and-serialize", linea,
                              std::string("automatico=") + (p.ModoAutomatico ? "True" : "False") +
                                  "; presentadas=" + std::to_string(presentadas) +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    AvisarFallo(linea, true);
  });

  // 1-3. Opciones, umbral y requisitos.
  bool incluirAsiento = false, regPrevio = false;
  // paso returns false when its step raised an error; a failed settings read stops generation
  // before any check.
  if (!paso(10, [&] {
        // Only the exact text "1" enables the option; the first value is not trimmed, the second
        // is.
        incluirAsiento = LeerConfiguracion("IncluirAsiento", p.NifEmpresa, "0", "SII") == "1";
        regPrevio = vb::Trim(LeerConfiguracion("RegPrevioGGEEoREDEME", p.NifEmpresa, "0", "SII")) == "1";
      }))
    return false;
  // The threshold is read before the requirements check, but GenerarEmitidasXML01Inicial shows its
  // own messages and nothing is built when it fails.
  const int32_t umbral = UmbralEmitidas();
  if (!GenerarEmitidasXML01Inicial()) return false;

  // 4. Constructor y cabecera.
  std::shared_ptr<vb::Dispatch> constructor;
  if (!paso(20, [&] {
        constructor = CrearObjeto("VxSIIGCol.SiiEmitidas");
        // The header is the object held in the constructor's "Emisor" property.
        auto cabecera = constructor->Leer("Emisor").ComoObjeto();
        cabecera->Escribir("SiiNombreRazon", p.NombreFiscalEmpresa);
        if (vb::UCase(vb::Left(p.NifEmpresa, 1)) == "K")
          cabecera->Escribir("Sii_OPT_NifRepresentante",
                             vb::Trim(LeerConfiguracion("NIFRepresentante", p.NifEmpresa, "", "SII")));
        cabecera->Escribir("SiiNIF", p.NifEmpresa);
        // Takes the second character of the first two, as a number. For example, "A0 Alta…" gives
        // "A0", then "0", then 0; "A1…" would give 1.
        cabecera->Escribir("SiiTipoComunicacion", Variant(vb::Val(vb::Mid(vb::Left(tipoComunicacion, 2), 2))).ComoLargo());
        cabecera->Escribir("zOPT_Empresa_Velmorix", p.RutaEmpresaActiva);
      }))
    return false;

  // 5. Una DetallesEmitidas por factura por debajo del umbral, en el orden de la colección. La que
  // la Agencia no admitiría (un valor que su esquema rechaza) no detiene el libro: sale del mensaje
  // como error grave de su fila, se dice y se presenta el resto.
  int fuera = 0;
  std::string listaFuera;
  // Any error inside the loop ends the whole step, so invoices after the failing one are neither
  // checked nor added.
  if (!paso(30, [&] {
        for (const vb::Variant& elemento : *p.ColeccionEmitidas) {
          const auto r = ElementoDe<COLEMITIDAS>(elemento);
          if (!r || r->COLEM00ESTADOFACTURA >= umbral) continue;
          // A fresh DetallesEmitidas per invoice keeps one invoice's properties from leaking into
          // the next.
          auto detalle = CrearObjeto("VxSIIGCol.DetallesEmitidas");
          LlenarFactura(*detalle, *r, incluirAsiento, regPrevio);
          LlenarDesglose(*detalle, *r);
          // A blank answer from ComprobarDetalle means accepted; any other text is the rejection
          // reason.
          const std::string rechazo = vb::Trim(
              constructor->Invocar("ComprobarDetalle", {Variant(detalle), Variant(p.RegimenSeleccionado)}).ComoTexto());
          if (!rechazo.empty()) {
            // The rejected invoice is raised to the severe error level and the reason is added to
            // its incidence text, so the record itself shows why it was left out.
            r->COLEM00ESTADOFACTURA = kNivelErrorGrave;
            r->COLEM50INCIDENCIASFRA += std::string(sinpresentar::kNoAdmitida) + ": " + rechazo + vb::vbCrLf;
            const std::string factura = vb::Trim(r->COLEM04NUMSERIEFACTURAEMISOR);
            // Each rejection is recorded for the book and collected in listaFuera for the single
            // notice given after the loop.
            sinpresentar::AnotarFacturaFuera(libroRegistro, factura, "la Agencia no la admitiría (" + rechazo + ")");
            listaFuera += factura + ": " + rechazo + vb::vbCrLf;
            ++fuera;
            continue;
          }
          ++presentadas;
          // Only accepted details are added to the constructor, and presentadas counts exactly
          // those.
          constructor->Invocar("AñadirDetalle", {Variant(detalle)});
        }
      }))
    return false;
  sinpresentar::AvisarFacturasFuera(libroRegistro, listaFuera, fuera);
  // 6. Ninguna factura pasa el umbral: nada que escribir.
  if (presentadas == 0) return false;

  // 7. El fichero. Un fallo de la librería (o una ruta vacía) no es un mensaje generado: ni
  // auditoría ni envío.
  std::string ruta;
  // The step's return value is not used; failure is detected through fallo, which can only be set
  // here because earlier failing steps already returned.
  paso(40, [&] {
    // Output folder comes from the "CLSII" setting, defaulting to the host data folder plus
    // "SII/".
    const std::string carpeta = LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder() + "SII/", "SII");
    ruta = constructor->Invocar("ToXML", {Variant(carpeta), Variant(false), Variant(p.RegimenSeleccionado)}).ComoTexto();
  });
  // ToXML reports failure either by raising an error or by returning "ERROR" or an empty path; all
  // three mark the book as not presented.
  if (fallo || ruta.empty() || ruta == "ERROR") {
    sinpresentar::AnotarLibroSinPresentar(
        libroRegistro, "el mensaje no se pudo escribir" + (motivoFallo.empty() ? std::string() : " (error " + motivoFallo + ")"));
    return false;
  }
  // RutaXmlGenerado is set only on success, so a failed run leaves the previous value in place.
  p.RutaXmlGenerado = ruta;

  // 8. Auditoría.
  paso(50, [&] {
    GrabarAuditoria("Procesos\\" + libroRegistro + " Presentacion de facturas Tipo comunicación " + tipoComunicacion);
  });
  return true;
}
