// Rutas y operaciones de los servicios SII de la AEAT y de la ATC, tal como las publican sus WSDL.
#include "TablaServicios.h"

#include <iterator>

namespace agencia {
namespace {

using enum CodigoServicio;
using enum TipoOperacion;
using L = Libro;

// Each row gives, in order, the body element name, the operation kind, the book, the service that
// answers it, whether only the AEAT offers it, the per-record element and the response element.
// BuscarOperacion scans rows top to bottom and stops at the first element that matches, so element
// names must stay unique. Consultation rows leave the record element empty. Insurance and
// travel-agency operations are answered by the CM service, so they share its route.
const Operacion kOperaciones[] = {
    // Suministro y baja.
    {"SuministroLRFacturasEmitidas", Alta, L::FacturasEmitidas, FE, false, "RegistroLRFacturasEmitidas",
     "RespuestaLRFacturasEmitidas"},
    {"BajaLRFacturasEmitidas", Baja, L::FacturasEmitidas, FE, false, "RegistroLRBajaExpedidas",
     "RespuestaLRBajaFacturasEmitidas"},
    {"SuministroLRFacturasRecibidas", Alta, L::FacturasRecibidas, FR, false, "RegistroLRFacturasRecibidas",
     "RespuestaLRFacturasRecibidas"},
    {"BajaLRFacturasRecibidas", Baja, L::FacturasRecibidas, FR, false, "RegistroLRBajaRecibidas",
     "RespuestaLRBajaFacturasRecibidas"},
    {"SuministroLRBienesInversion", Alta, L::BienesInversion, BI, false, "RegistroLRBienesInversion",
     "RespuestaLRBienesInversion"},
    {"BajaLRBienesInversion", Baja, L::BienesInversion, BI, false, "RegistroLRBajaBienesInversion",
     "RespuestaLRBajaBienesInversion"},
    {"SuministroLRDetOperacionIntracomunitaria", Alta, L::OperacionesIntracomunitarias, OI, true,
     "RegistroLRDetOperacionIntracomunitaria", "RespuestaLRDetOperacionesIntracomunitarias"},
    {"BajaLRDetOperacionIntracomunitaria", Baja, L::OperacionesIntracomunitarias, OI, true,
     "RegistroLRBajaDetOperacionIntracomunitaria", "RespuestaLRBajaDetOperacionesIntracomunitarias"},
    {"SuministroLRCobrosMetalico", Alta, L::CobrosMetalico, CM, false, "RegistroLRCobrosMetalico",
     "RespuestaLRCobrosMetalico"},
    {"BajaLRCobrosMetalico", Baja, L::CobrosMetalico, CM, false, "RegistroLRBajaCobrosMetalico",
     "RespuestaLRBajaCobrosMetalico"},
    {"SuministroLROperacionesSeguros", Alta, L::OperacionesSeguros, CM, true, "RegistroLROperacionesSeguros",
     "RespuestaLROperacionesSeguros"},
    {"BajaLROperacionesSeguros", Baja, L::OperacionesSeguros, CM, true, "RegistroLRBajaOperacionesSeguros",
     "RespuestaLRBajaOperacionesSeguros"},
    {"SuministroLRAgenciasViajes", Alta, L::AgenciasViajes, CM, false, "RegistroLRAgenciasViajes",
     "RespuestaLRAgenciasViajes"},
    {"BajaLRAgenciasViajes", Baja, L::AgenciasViajes, CM, false, "RegistroLRBajaAgenciasViajes",
     "RespuestaLRBajaAgenciasViajes"},
    {"SuministroLRCobrosEmitidas", Alta, L::CobrosEmitidas, COB, false, "RegistroLRCobros", "RespuestaLRCobrosEmitidas"},
    {"SuministroLRPagosRecibidas", Alta, L::PagosRecibidas, PAG, false, "RegistroLRPagos", "RespuestaLRPagosRecibidas"},
    {"SuministroLRInmueblesAdicionales", Alta, L::InmueblesAdicionales, INM, false, "RegistroLRInmueblesAdicionales",
     "RespuestaLRInmueblesAdicionales"},
    {"SuministroLRVentaBienesConsigna", Alta, L::VentaBienesConsigna, VB, true,
     "RegistroLRDetOperacionIntracomunitariaVentasEnConsigna", "RespuestaLRVentaBienesConsigna"},
    {"BajaLRVentaBienesConsigna", Baja, L::VentaBienesConsigna, VB, true, "RegistroLRBajaVentaBienesConsigna",
     "RespuestaLRBajaVentaBienesConsigna"},
    // Consultas.
    {"ConsultaLRFacturasEmitidas", Consulta, L::FacturasEmitidas, FE, false, "", "RespuestaConsultaLRFacturasEmitidas"},
    {"ConsultaLRFactInformadasCliente", Consulta, L::FacturasEmitidas, FE, false, "",
     "RespuestaConsultaLRFactInformadasCliente"},
    {"ConsultaLRFactInformadasAgrupadasCliente", Consulta, L::FacturasEmitidas, FE, false, "",
     "RespuestaConsultaLRFactInformadasAgrupadasCliente"},
    {"ConsultaLRFacturasRecibidas", Consulta, L::FacturasRecibidas, FR, false, "", "RespuestaConsultaLRFacturasRecibidas"},
    {"ConsultaLRFactInformadasProveedor", Consulta, L::FacturasRecibidas, FR, false, "",
     "RespuestaConsultaLRFactInformadasProveedor"},
    {"ConsultaLRFactInformadasAgrupadasProveedor", Consulta, L::FacturasRecibidas, FR, false, "",
     "RespuestaConsultaLRFactInformadasAgrupadasProveedor"},
    {"ConsultaLRBienesInversion", Consulta, L::BienesInversion, BI, false, "", "RespuestaConsultaLRBienesInversion"},
    {"ConsultaLRDetOperIntracomunitarias", Consulta, L::OperacionesIntracomunitarias, OI, true, "",
     "RespuestaConsultaLRDetOperIntracomunitarias"},
    {"ConsultaLRCobrosMetalico", Consulta, L::CobrosMetalico, CM, false, "", "RespuestaConsultaLRCobrosMetalico"},
    {"ConsultaLROperacionesSeguros", Consulta, L::OperacionesSeguros, CM, true, "",
     "RespuestaConsultaLROperacionesSeguros"},
    {"ConsultaLRAgenciasViajes", Consulta, L::AgenciasViajes, CM, false, "", "RespuestaConsultaLRAgenciasViajes"},
    {"ConsultaCobros", Consulta, L::CobrosEmitidas, COB, false, "", "RespuestaConsultaCobros"},
    {"ConsultaPagos", Consulta, L::PagosRecibidas, PAG, false, "", "RespuestaConsultaPagos"},
    {"ConsultaInmueblesAdicionales", Consulta, L::InmueblesAdicionales, INM, false, "",
     "RespuestaConsultaInmueblesAdicionales"},
    {"ConsultaLRConsultaVentaBienesConsigna", Consulta, L::VentaBienesConsigna, VB, true, "",
     "RespuestaConsultaLRVentaBienesConsigna"},
    {"ConsultaLLAA", Consulta, L::Consultas, LLAA, true, "", "RespuestaConsultaLLAA"},
};

// Pairs a service code with the path text used to build its route. For the AEAT that text is the
// whole path; for the ATC it is only the final segment.
struct RutaBase {
  CodigoServicio codigo;
  const char* sufijo;
};

// Parte de ruta de las URL de la AEAT (producción, sello y pruebas comparten la ruta).
const RutaBase kRutasAeat[] = {
    {FE, "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP"},   {FR, "/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP"},
    {BI, "/wlpl/SSII-FACT/ws/bi/SiiFactBIV1SOAP"},   {OI, "/wlpl/SSII-FACT/ws/oi/SiiFactOIV1SOAP"},
    {CM, "/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP"},   {COB, "/wlpl/SSII-FACT/ws/fe/SiiFactCOBV1SOAP"},
    {PAG, "/wlpl/SSII-FACT/ws/fr/SiiFactPAGV1SOAP"}, {INM, "/wlpl/SSII-FACT/ws/fe/SiiFactINMV1SOAP"},
    {VB, "/wlpl/SSII-FACT/ws/vb/SiiFactVBV1SOAP"},   {LLAA, "/wlpl/SSII-FACT/ws/llaa/SiiLLAAV1SOAP"},
};

// La ATC publica emitidas y recibidas; el resto de sus libros sigue el mismo patrón de nombres.
// Producción ("middleware") y pruebas ("middlewarecaut").
const RutaBase kRutasAtc[] = {
    {FE, "SiiFactFEV1SOAP"},   {FR, "SiiFactFRV1SOAP"},   {BI, "SiiFactBIV1SOAP"}, {CM, "SiiFactCMV1SOAP"},
    {COB, "SiiFactCOBV1SOAP"}, {PAG, "SiiFactPAGV1SOAP"}, {INM, "SiiFactINMV1SOAP"},
};
// Order matters: the production prefix comes first. RutaServicio returns the first match, so for
// the ATC it yields the production route.
const char* kPrefijosAtc[] = {"/tributos/middleware/services/sii/", "/tributos/middlewarecaut/services/sii/"};

// Builds the route table in a fixed order: the 10 AEAT routes, then the 7 ATC suffixes under each
// of the two prefixes, 24 entries in all. The ATC lists no OI, VB or LLAA service, so those codes
// have no ATC route.
std::vector<Servicio> CrearServicios() {
  std::vector<Servicio> r;
  // One entry per AEAT code. The suffix is already the full path because every AEAT environment
  // shares it.
  for (const auto& b : kRutasAeat) r.push_back({Regimen::Aeat, b.codigo, b.sufijo});
  // The outer loop runs over prefixes, so all production ATC routes come before all test ones.
  for (const char* prefijo : kPrefijosAtc)
    for (const auto& b : kRutasAtc) r.push_back({Regimen::Atc, b.codigo, std::string(prefijo) + b.sufijo});
  return r;
}

// Produces the five schema namespace URIs of a regime, which differ only in the folder passed in
// and the file name. The initializer order must follow the field order of EspaciosNombres: supply,
// information, supply response, query, query response.
EspaciosNombres CrearEspacios(const std::string& carpeta) {
  const std::string base =
      "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/" + carpeta +
      "/ws/";
  return {base + "SuministroLR.xsd", base + "SuministroInformacion.xsd", base + "RespuestaSuministro.xsd",
          base + "ConsultaLR.xsd", base + "RespuestaConsultaLR.xsd"};
}

}  // namespace

// Both sets are built on the first call, since function-local statics initialize once even with
// concurrent callers. The returned reference stays valid until program exit. Any regime other than
// Aeat gets the IGIC set.
const EspaciosNombres& Espacios(Regimen regimen) {
  static const EspaciosNombres aeat = CrearEspacios("fact");
  static const EspaciosNombres atc = CrearEspacios("igic");
  return regimen == Regimen::Aeat ? aeat : atc;
}

const char* NombreRegimen(Regimen regimen) { return regimen == Regimen::Aeat ? "aeat" : "atc"; }

const char* NombreLibro(Libro libro) {
  switch (libro) {
    case L::FacturasEmitidas: return "FacturasEmitidas";
    case L::FacturasRecibidas: return "FacturasRecibidas";
    case L::BienesInversion: return "BienesInversion";
    case L::OperacionesIntracomunitarias: return "OperacionesIntracomunitarias";
    case L::CobrosMetalico: return "CobrosMetalico";
    case L::OperacionesSeguros: return "OperacionesSeguros";
    case L::AgenciasViajes: return "AgenciasViajes";
    case L::CobrosEmitidas: return "CobrosEmitidas";
    case L::PagosRecibidas: return "PagosRecibidas";
    case L::InmueblesAdicionales: return "InmueblesAdicionales";
    case L::VentaBienesConsigna: return "VentaBienesConsigna";
    case L::Consultas: return "Consultas";
  }
  // Reached only for a value outside the enumerators handled by the switch; such a value gets an
  // empty name.
  return "";
}

// Built once on first use. Pointers into this vector, such as those BuscarServicio returns, stay
// valid for the life of the program.
const std::vector<Servicio>& Servicios() {
  static const std::vector<Servicio> servicios = CrearServicios();
  return servicios;
}

// Linear search that compares the whole path exactly and case-sensitively. Returns nullptr when no
// route is equal.
const Servicio* BuscarServicio(const std::string& ruta) {
  for (const auto& s : Servicios())
    if (s.ruta == ruta) return &s;
  return nullptr;
}

// Linear search over kOperaciones by body element name. An operation restricted to the AEAT is
// refused for the ATC in the same way as an unknown element, so callers cannot tell the two apart.
// For example, ConsultaLLAA with Regimen::Atc gives nullptr.
const Operacion* BuscarOperacion(Regimen regimen, const std::string& elemento) {
  for (const auto& op : kOperaciones) {
    if (elemento != op.elemento) continue;
    if (op.soloAeat && regimen != Regimen::Aeat) return nullptr;
    return &op;
  }
  return nullptr;
}

// Returns the first route with that regime and code, which for the ATC is the production one. An
// empty string means the regime has no such service, as with the ATC and OI, VB or LLAA.
std::string RutaServicio(Regimen regimen, CodigoServicio codigo) {
  for (const auto& s : Servicios())
    if (s.regimen == regimen && s.codigo == codigo) return s.ruta;
  return {};
}

// Any value other than 1 or 2 gets the third name, just as TextoFicheroEndpoints treats anything
// but 2 as AEAT.
std::string NombreFicheroEndpoints(int regimenPrograma) {
  if (regimenPrograma == 1) return "PROGRAMASII1_1.TXT";
  if (regimenPrograma == 2) return "PROGRAMASIICANARIAS.txt";
  return "PROGRAMASIINAVARRA1_1.TXT";
}

std::string TextoFicheroEndpoints(int regimenPrograma, const std::string& base) {
  // Índices del programa: 0 emitidas, 1 recibidas, 2 bienes de inversión, 3 intracomunitarias,
  // 4 cobros en metálico, 5 cobros de criterio de caja, 6 pagos; después inmuebles, venta de
  // bienes en consigna, consultas de libros agrupados y de nuevo emitidas.
  const Regimen regimen = regimenPrograma == 2 ? Regimen::Atc : Regimen::Aeat;
  // Eleven slots in the order the program indexes them; FE fills both the first and the last.
  const CodigoServicio orden[] = {FE, FR, BI, OI, CM, COB, PAG, INM, VB, LLAA, FE};
  std::string texto;
  for (CodigoServicio c : orden) {
    std::string ruta = RutaServicio(regimen, c);
    if (ruta.empty()) ruta = RutaServicio(regimen, FE);  // la ATC no tiene ese servicio
    // Each URL is followed by "|", including the last one. For regime 2 and base B the text is
    // eleven B+route| pieces, and the OI, VB and LLAA slots repeat the ATC issued-invoices route.
    texto += base + ruta + "|";
  }
  return texto;
}

}  // namespace agencia
