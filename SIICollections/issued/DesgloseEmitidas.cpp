// Desglose de emitidas: tablas de la causa de exención, de los tipos de IGIC por año y de los
// importes no sujetos; cada entrada nueva se añade a su colección del DETEMITIDAS de la factura.
#include "issued/DesgloseEmitidas.h"

#include <array>

#include "common/ConversionesTexto.h"
#include "common/Programa.h"
#include "host/RegistrosLibroIva.h"
#include "hostutilities/HostUtilities.h"
#include "issued/ListasClaves.h"
#include "issued/RegistrosEmitidas.h"
#include "vb/Formato.h"

namespace {

using emitidas::EnClaves;

// Rounds to two decimals through the host utilities. It is used for every stored base and quota
// except the type 1 exempt base; the running totals are not rounded either.
double Redondeo(double v) { return UtilidadesHost().Round(v, 2); }
// Numeric value of a rate text. It is used for the stored rate and surcharge and for the numeric
// IVA rate checks.
double TipoComoNumero(const std::string& texto) { return TextoANumero(std::string_view(texto)); }

// --- Causa de exención

// Lo que da una fila para un tipo de desglose: nada (la fila no cuenta para ese tipo) o la causa
// de una empresa de IVA y de una de IGIC, con el error que acompaña a cada una.
struct Causa {
  const char* iva = nullptr;  // nullptr: la fila no vale para este tipo
  // Only iva is tested for applicability; the IGIC cause is read only after a row has been chosen.
  const char* igic = nullptr;
  const char* errorIva = "";
  const char* errorIgic = "";
};

struct Condicion {
  bool (*cumple)(const std::string& k, const std::string& cl, bool regimenIGIC);
};

// True when either the operation key or the class equals x.
bool KoCl(const std::string& k, const std::string& cl, const char* x) { return k == x || cl == x; }

// Used only as errorIva of the X7 row, so an IGIC company gets E6 for X7 with no error.
const char* const kErrorX7 =
    "ERROR: LA CLAVE X7 ES EXCLUSIVA AL RÉGIMEN DE IGIC. SE HA ASIGNADO LA CLAVE X6, EXENTA POR OTROS";
// Used only as errorIva of the X8 row: an IVA company gets E6 with this error, an IGIC company
// gets E7 without one.
const char* const kErrorX8 =
    "ERROR: LA CLAVE X8 ES EXCLUSIVA AL RÉGIMEN DE IGIC. SE HA ASIGNADO LA CLAVE X6, EXENTA POR OTROS";

// One predicate and one Causa per exempt desglose type: tipo1 for 1, tipo5 for 5, tipo9 for 9.
struct FilaCausa {
  bool (*cumple)(const std::string& k, const std::string& cl, bool regimenIGIC);
  Causa tipo1, tipo5, tipo9;
};

// Igual gives the same cause for IVA and IGIC companies with no error. Nada leaves both null, so
// the row never matches that type.
constexpr Causa Igual(const char* c) { return {c, c, "", ""}; }
constexpr Causa Nada() { return {}; }

// Rows are scanned in order and the first applicable matching row wins, so the key rows come
// before the generic X rows. For example, key "P" applies only to type 9 and gives E5 to an IVA
// company and E2 to an IGIC one. Key "ES" applies only to type 5, and "OT" and "A" match only
// under regime 2.
const FilaCausa kCausas[] = {
    {[](const std::string& k, const std::string&, bool r) { return k == "OT" && r; }, Igual("E8"), Nada(), Nada()},
    {[](const std::string& k, const std::string& cl, bool) { return cl == "ES" && k == "J"; }, Igual("E2"), Nada(), Nada()},
    {[](const std::string& k, const std::string&, bool r) { return k == "A" && r; }, Igual("E8"), Nada(), Nada()},
    {[](const std::string& k, const std::string&, bool) { return k == "ES"; }, Nada(), Igual("E2"), Nada()},
    {[](const std::string& k, const std::string&, bool) { return EnClaves(k, {"P", "PI", "PS"}); }, Nada(), Nada(),
     {"E5", "E2", "", ""}},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "X0"); }, Igual("E1"), Igual("E1"), Igual("E1")},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "X1"); }, Igual("E2"), Igual("E2"), Igual("E2")},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "X2"); }, Igual("E3"), Igual("E3"), Igual("E3")},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "E"); }, Igual("E2"), Igual("E3"), Igual("E2")},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "EI"); }, Igual("E3"), Igual("E3"), Nada()},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "X4"); }, Igual("E4"), Igual("E4"), Igual("E4")},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "X5"); }, Igual("E5"), Igual("E5"), Igual("E5")},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "X6"); }, {"E6", "E8", "", ""},
     {"E6", "E8", "", ""}, {"E6", "E8", "", ""}},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "X7"); }, {"E6", "E6", kErrorX7, ""},
     {"E6", "E6", kErrorX7, ""}, {"E6", "E6", kErrorX7, ""}},
    {[](const std::string& k, const std::string& cl, bool) { return KoCl(k, cl, "X8"); }, {"E6", "E7", kErrorX8, ""},
     {"E6", "E7", kErrorX8, ""}, {"E6", "E7", kErrorX8, ""}},
};

// Ninguna fila: exenta por otros, con el error.
const Causa kCausaPorOtros = {
    "E6", "E8", "ERROR: NO SE HA PODIDO ASIGNAR LA CLAVE DE EXENCIÓN. SE HA ASIGNADO LA CLAVE X6, EXENTA POR OTROS",
    "ERROR: NO SE HA PODIDO ASIGNAR LA CLAVE DE EXENCIÓN. SE HA ASIGNADO LA CLAVE X8, EXENTA POR OTROS"};

// --- Tipos de IGIC que sólo valen en ciertos años (se comparan los textos tal cual)

struct FilaTipoIGIC {
  emitidas::ListaClaves tipos;
  bool soloFacturaYServicios;  // tipos 2, 3, 6 y 7
  bool (*fueraDePlazo)(int anio);
  const char* final;
};
// The first row containing the rate (and, for 13,5, a factura or services type) ends the search,
// whether or not the year is out of range. For example, rate "7" is grave only in 2019, and "13,5"
// only before 2012 or after 2019.
const FilaTipoIGIC kTiposIGIC[] = {
    {{"2", "2,75", "4,5", "9", "13", "35"}, false, [](int a) { return a > 2012; },
     "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN INFERIOR O IGUAL AL AÑO 2012"},
    {{"7"}, false, [](int a) { return a == 2019; },
     "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012 E INFERIOR O IGUAL A 2018"},
    {{"13,5"}, true, [](int a) { return a < 2012 || a > 2019; },
     "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012 E INFERIOR O IGUAL A 2019"},
};
// Suffix for the IVA checks: rates 8, 16 and 18 and surcharges "1" and "4" after 2012.
const char* const kHasta2012 = "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN INFERIOR O IGUAL AL AÑO 2012";

// --- Importes no sujetos

enum class NoSujeto { Ninguno, Localizacion, LocalizacionYCuota, Articulos };
// One predicate and one rule per non-subject type: tipo4 for 4, tipo8 for 8, tipo12 for 12.
// Ninguno means the row does not apply to that type.
struct FilaNoSujeta {
  bool (*cumple)(const std::string& k, const std::string& cl);
  NoSujeto tipo4, tipo8, tipo12;
};
// The first applicable match wins. W applies only to type 4 and adds a quota check; Y3 applies
// only to 4 and YS only to 8; Y and Y1 apply to all three.
const FilaNoSujeta kNoSujetas[] = {
    {[](const std::string& k, const std::string& cl) { return KoCl(k, cl, "Y"); }, NoSujeto::Localizacion,
     NoSujeto::Localizacion, NoSujeto::Localizacion},
    {[](const std::string& k, const std::string&) { return k == "W"; }, NoSujeto::LocalizacionYCuota, NoSujeto::Ninguno,
     NoSujeto::Ninguno},
    {[](const std::string& k, const std::string& cl) { return KoCl(k, cl, "Y1"); }, NoSujeto::Articulos,
     NoSujeto::Articulos, NoSujeto::Articulos},
    {[](const std::string& k, const std::string& cl) { return KoCl(k, cl, "Y3"); }, NoSujeto::Articulos,
     NoSujeto::Ninguno, NoSujeto::Ninguno},
    {[](const std::string& k, const std::string& cl) { return KoCl(k, cl, "YS"); }, NoSujeto::Ninguno,
     NoSujeto::Articulos, NoSujeto::Ninguno},
};

// Los tres importes no sujetos de un desglose (factura, servicios o entregas), con su marca.
struct ImportesNoSujetos {
  // Pointers into the DETEMITIDAS passed to ImportesDe, valid only while it lives. Each amount has
  // its own flag, set to 1 when the amount is written.
  int32_t* tieneLocalizacion;
  double* localizacion;
  int32_t* tieneArticulos714;
  double* articulos714;
  int32_t* tieneArticulos9;
  double* articulos9;
  const char* errorSinDesglose;
};

// Type 4 selects the factura fields 04 to 06, 8 the services fields 09 to 11, and any other value
// the delivery fields 14 to 16.
ImportesNoSujetos ImportesDe(DETEMITIDAS& d, int32_t tipo) {
  switch (tipo) {
    case 4:
      return {&d.DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene,
              &d.DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACION,
              &d.DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene,
              &d.DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROS,
              &d.DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROSTiene,
              &d.DETEM05DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS9OTROS,
              "ERROR GRAVE: NO SE HA PODIDO ASIGNAR EL DESGLOSE DE FACTURA NO SUJETA, NO SE PUEDE PROCESAR PARA EL SII."};
    case 8:
      return {&d.DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene,
              &d.DETEM11DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTETAIREGLASLOCALIZACION,
              &d.DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROSTiene,
              &d.DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROS,
              &d.DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROSTiene,
              &d.DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROS,
              "ERROR GRAVE: NO SE HA PODIDO ASIGNAR EL DESGLOSE DE FACTURA PRESTACIÓN DE SERVICIOS NO SUJETA, NO SE "
              "PUEDE PROCESAR PARA EL SII."};
    default:
      return {&d.DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene,
              &d.DETEM16DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTETAIREGLASLOCALIZACION,
              &d.DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROSTiene,
              &d.DETEM14DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS714OTROS,
              &d.DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROSTiene,
              &d.DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROS,
              "ERROR GRAVE: NO SE HA PODIDO ASIGNAR EL DESGLOSE DE FACTURA DE ENTREGA NO SUJETA, NO SE PUEDE PROCESAR "
              "PARA EL SII."};
  }
}

// Año de la fecha de emisión del registro (0 si no es una fecha).
int AnioEmision(const COLEMITIDAS& r) {
  // A year of 0 fails every "> 2012" test but counts as before 2012, so rate "13,5" with an
  // unreadable date is reported as out of range.
  const auto f = vb::TextoAFecha(r.COLEM06FECHAEXPEDICIONFACTURAEMISOR);
  return f ? f->Anio() : 0;
}

// Error raises the state to the error level only while it is below grave; Grave always sets grave.
// Both record the message under the given prefix.
struct Contexto {
  COLEMITIDAS& registro;
  const std::string& prefijo;
  ListasIncidencias& listas;
  std::string& incidencia;
  void Error(const std::string& m) {
    emitidas::AnotarMensaje(listas, emitidas::kListaErrores, registro, prefijo, m, incidencia);
    if (registro.COLEM00ESTADOFACTURA < kNivelErrorGrave) registro.COLEM00ESTADOFACTURA = kNivelError;
  }
  void Grave(const std::string& m) {
    emitidas::AnotarMensaje(listas, emitidas::kListaGraves, registro, prefijo, m, incidencia);
    registro.COLEM00ESTADOFACTURA = kNivelErrorGrave;
  }
};

// Appends a new T to the collection and sets its cause and base through the member pointers, so
// the three exempt collections share one routine.
template <class T>
void AnadirExenta(vb::Collection& coleccion, const std::string& causa, double base, std::string T::*campoCausa,
                  double T::*campoBase) {
  auto e = AnadirNuevo<T>(coleccion);
  (*e).*campoCausa = causa;
  (*e).*campoBase = base;
}

}  // namespace

// Regime 2 is IGIC. Any type other than 1 or 5 reads the tipo9 column. Without a matching row the
// fallback X6 cause and its error are returned. The company kind picks the IVA or the IGIC pair.
CausaExencion CausaExencionEmitida(int32_t tipoDesglose, const std::string& claveOperacion, const std::string& clase) {
  const Programa& p = ElPrograma();
  const bool regimenIGIC = p.RegimenSeleccionado == 2;
  const Causa* causa = &kCausaPorOtros;
  for (const FilaCausa& f : kCausas) {
    const Causa& c = tipoDesglose == 1 ? f.tipo1 : tipoDesglose == 5 ? f.tipo5 : f.tipo9;
    if (c.iva == nullptr || !f.cumple(claveOperacion, clase, regimenIGIC)) continue;
    causa = &c;
    break;
  }
  return p.EsEmpresaIVA ? CausaExencion{causa->iva, causa->errorIva} : CausaExencion{causa->igic, causa->errorIgic};
}

// Fills one desglose entry for a book line according to tipoDesglose and records its checks.
// cuotaTotal and baseExentaTotal are running totals that the caller keeps across lines.
void AsignarDesgloseEmitida(COLEMITIDAS& registro, DETEMITIDAS& desglose, const DETIVAIGIC& linea,
                            int32_t tipoDesglose, const std::string& claveOperacion, const std::string& clase,
                            const std::string& prefijo, ListasIncidencias& listas, std::string& incidencia,
                            double& cuotaTotal, double& baseExentaTotal) {
  const Programa& p = ElPrograma();
  Contexto ctx{registro, prefijo, listas, incidencia};
  switch (tipoDesglose) {
    // Type 0 sets the running quota to 0 instead of adding to it, and adds no desglose entry.
    case 0:
      cuotaTotal = 0;
      return;
    case 1:
    case 5:
    case 9: {
      // The cause's error and a non-zero book quota are each recorded as errors; the exempt entry
      // is still added afterwards.
      const CausaExencion c = CausaExencionEmitida(tipoDesglose, claveOperacion, clase);
      if (!c.error.empty()) ctx.Error(c.error);
      if (linea.IVACUOTAIVAIGIC != 0)
        ctx.Error("ERROR: LA EXPORTACIÓN TIENE UNA CUOTA DE IMPUESTO EN EL LIBRO. EL TOTAL FACTURA NO COINCIDIRÁ CON "
                  "LA BASE, CORRIJA EN VELMORIX");
      if (tipoDesglose == 1) {
        // Only type 1 adds to the exempt base total, and it stores the base unrounded; types 5 and
        // 9 store it rounded.
        baseExentaTotal += linea.IVABASE;
        AnadirExenta(*desglose.DETEM02DESGLOSEFACTURASUJETAEXENTA, c.causa, linea.IVABASE,
                     &DETEMSUJEX::DETEMSUJEX01DETALLEXENTACAUSAEXENCION, &DETEMSUJEX::DETEMSUJEX02DETALLEXENTABASEIMPONIBLE);
      } else if (tipoDesglose == 5) {
        AnadirExenta(*desglose.DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA, c.causa,
                     Redondeo(linea.IVABASE), &DETEMPSSUEX::DETEMPSSUEX01DETALLEEXENTACAUSAEXENCION,
                     &DETEMPSSUEX::DETEMPSSUEX02DETALLEEXENTABASEIMPONIBLE);
      } else {
        AnadirExenta(*desglose.DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA, c.causa, Redondeo(linea.IVABASE),
                     &DETEMENSUEX::DETEMENSUEX01DETALLEEXENTACAUSAEXENCION,
                     &DETEMENSUEX::DETEMENSUEX02DETALLEEXENTABASEIMPONIBLE);
      }
      return;
    }
    case 2:
    case 3:
    case 6:
    case 7:
    case 10:
    case 11: {
      // Types 2, 6 and 10 are S1; types 3, 7 and 11 are S2.
      const std::string tipoNoExenta = (tipoDesglose == 2 || tipoDesglose == 6 || tipoDesglose == 10) ? "S1" : "S2";
      const double tipo = TipoComoNumero(linea.IVAPORCIVAIGIC);
      const double base = Redondeo(linea.IVABASE);
      const double cuota = Redondeo(linea.IVACUOTAIVAIGIC);
      // Types 6 and 7 go to services, which has no surcharge fields. Types 2 and 3 go to the
      // factura desglose and 10 and 11 to deliveries, both of which also take the surcharge rate
      // and quota.
      if (tipoDesglose == 6 || tipoDesglose == 7) {
        auto e = AnadirNuevo<DETEMPSSUJNOEX>(*desglose.DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA);
        e->DETEMPSSUJNOEX01TIPONOEXENTA = tipoNoExenta;
        e->DETEMPSSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = tipo;
        e->DETEMPSSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = base;
        e->DETEMPSSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = cuota;
      } else if (tipoDesglose == 2 || tipoDesglose == 3) {
        auto e = AnadirNuevo<DETEMSUJNOEX>(*desglose.DETEM03DESGLOSEFACTURASUJETANOEXENTA);
        e->DETEMSUJNOEX01TIPONOEXENTA = tipoNoExenta;
        e->DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = tipo;
        e->DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = base;
        e->DETEMSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = cuota;
        e->DETEMSUJNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA = TipoComoNumero(linea.IVARE);
        e->DETEMSUJNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA = Redondeo(linea.IVACUOTARE);
      } else {
        auto e = AnadirNuevo<DETEMENSUNOEX>(*desglose.DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA);
        e->DETEMENSUNOEX01TIPONOEXENTA = tipoNoExenta;
        e->DETEMENSUNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = tipo;
        e->DETEMENSUNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = base;
        e->DETEMENSUNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = cuota;
        e->DETEMENSUNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA = TipoComoNumero(linea.IVARE);
        e->DETEMENSUNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA = Redondeo(linea.IVACUOTARE);
      }
      // The running quota adds the unrounded book quota, not the rounded value stored above.
      cuotaTotal += linea.IVACUOTAIVAIGIC;

      // Comprobaciones: cada una anota su error grave y la siguiente se hace igual.
      const int anio = AnioEmision(registro);
      // Only type 3 is checked for a non-zero rate, not 7 or 11.
      if (tipoDesglose == 3 && tipo != 0)
        ctx.Grave("ERROR GRAVE: LA INVERSIÓN DE SUJETO PASIVO TIENE ASIGNADO UN TIPO IMPOSITIVO QUE NO ES CERO, "
                  "HACIENDA DENEGARÁ LA FACTURA");
      if (p.EsEmpresaIVA) {
        if (tipoDesglose == 2 || tipoDesglose == 3) {
          // IVA checks cover only types 2 and 3. The rate is compared as a number, and the
          // surcharge as the exact text "1" or "4".
          if ((tipo == 8 || tipo == 16 || tipo == 18) && anio > 2012)
            ctx.Grave("ERROR GRAVE: EL TIPO IMPOSITIVO " + linea.IVAPORCIVAIGIC + kHasta2012);
          if ((linea.IVARE == "1" || linea.IVARE == "4") && anio > 2012)
            ctx.Grave("ERROR GRAVE: EL RECARGO DE EQUIVALENCIA " + linea.IVARE + kHasta2012);
        }
      } else {
        // Types 10 and 11 are deliveries, so the 13,5 row does not apply to them.
        const bool facturaOServicios = tipoDesglose == 2 || tipoDesglose == 3 || tipoDesglose == 6 || tipoDesglose == 7;
        for (const FilaTipoIGIC& f : kTiposIGIC) {
          // A row whose rate matches ends the search even when the year is within range.
          if (!EnClaves(linea.IVAPORCIVAIGIC, f.tipos) || (f.soloFacturaYServicios && !facturaOServicios)) continue;
          if (f.fueraDePlazo(anio)) ctx.Grave("ERROR GRAVE: EL TIPO IMPOSITIVO " + linea.IVAPORCIVAIGIC + f.final);
          break;
        }
      }
      return;
    }
    case 4:
    case 8:
    case 12: {
      // The first applicable row wins; with none the rule stays Ninguno.
      NoSujeto regla = NoSujeto::Ninguno;
      for (const FilaNoSujeta& f : kNoSujetas) {
        const NoSujeto r = tipoDesglose == 4 ? f.tipo4 : tipoDesglose == 8 ? f.tipo8 : f.tipo12;
        if (r == NoSujeto::Ninguno || !f.cumple(claveOperacion, clase)) continue;
        regla = r;
        break;
      }
      const ImportesNoSujetos imp = ImportesDe(desglose, tipoDesglose);
      const double base = Redondeo(linea.IVABASE);
      switch (regla) {
        // No matching row is a grave error with this desglose's message, and no amount is written.
        case NoSujeto::Ninguno: ctx.Grave(imp.errorSinDesglose); break;
        case NoSujeto::Localizacion:
        case NoSujeto::LocalizacionYCuota:
          *imp.localizacion = base;
          *imp.tieneLocalizacion = 1;
          // Only the W rule checks the quota; the amount and its flag are written before the error
          // is recorded.
          if (regla == NoSujeto::LocalizacionYCuota && linea.IVACUOTAIVAIGIC != 0)
            ctx.Grave(p.EsEmpresaIVA ? "ERROR GRAVE: OPERACIONES SUJETAS AL IPSI / IGIC NO DEBEN TENER CUOTA AL SER "
                                       "NO SUJETAS, CORREGIR EN VELMORIX"
                                     : "ERROR GRAVE: OPERACIONES SUJETAS AL IPSI / IVA NO DEBEN TENER CUOTA AL SER NO "
                                       "SUJETAS, CORREGIR EN VELMORIX");
          break;
        case NoSujeto::Articulos:
          // IVA companies fill the articles 7/14 amount and IGIC companies the article 9 amount,
          // with the same rounded base.
          if (p.EsEmpresaIVA) {
            *imp.articulos714 = base;
            *imp.tieneArticulos714 = 1;
          } else {
            *imp.articulos9 = base;
            *imp.tieneArticulos9 = 1;
          }
          break;
      }
      return;
    }
    default:
      return;  // otros tipos: nada que desglosar
  }
}
