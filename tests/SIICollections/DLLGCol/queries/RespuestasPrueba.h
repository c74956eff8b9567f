// Respuestas a consultas de facturas escritas a mano en las dos formas de prefijos: la de la AEAT
// ("siiLRRC:" y "sii:") y la de la ATC ("ns5:" en emitidas, "ns3:" en recibidas, lo demás sin
// prefijo). Las usan las pruebas de lectura, el banco de medida y la semilla del fuzzer.
#pragma once
#include <string>
#include <vector>

namespace respuestas {

// One invoice as plain strings. RegistroAeat and RegistroAtc paste each field into the XML
// unescaped, which is what lets extraDesglose carry whole elements. A test overrides only the
// fields it checks and keeps the defaults for the rest.
struct Registro {
  std::string numSerie = "F-1";
  std::string fecha = "15-03-2024";
  std::string nif = "A58818501";
  std::string nombre = "CLIENTE UNO SL";
  std::string tipoFactura = "F1";
  std::string base = "100.00";
  std::string cuota = "21.00";
  std::string tipo = "21";
  std::string total = "121.00";
  std::string estado = "Correcta";
  std::string timestamp = "20-03-2024 10:20:30";
  // Both builders insert this just before the closing DesgloseFactura tag, after Sujeta or
  // DesgloseIGIC. When it is empty the desglose keeps its default shape.
  std::string extraDesglose;  // elementos añadidos dentro del desglose de la factura
};

// RespuestaAeat appends a schema file name to this base to form the siiLRRC and sii namespace
// URIs.
inline const std::string kNsAeat =
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/fact/ws/";
// RespuestaAtc appends a schema file name to this base to form the default namespace and the
// ns5/ns3 namespace.
inline const std::string kNsAtc =
    "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/igic/ws/";

// Neither tag nor v is escaped, and a prefixed tag is used as it stands, so the enclosing envelope
// must declare that prefix. For example, H("sii:CSV", "CSVF-1") gives "<sii:CSV>CSVF-1</sii:CSV>".
inline std::string H(const std::string& tag, const std::string& v) { return "<" + tag + ">" + v + "</" + tag + ">"; }

inline std::string RegistroAeat(const Registro& r, bool emitida = true) {
  const std::string rec = emitida ? "Emitidas" : "Recibidas";
  // The desglose is built once and used in two shapes: emitidas wrap it in TipoDesglose, while
  // recibidas put it directly inside DatosFacturaRecibida. The cuota tag also depends on the side.
  const std::string desglose =
      "<sii:DesgloseFactura><sii:Sujeta><sii:NoExenta>" + H("sii:TipoNoExenta", "S1") + "<sii:DesgloseIVA><sii:DetalleIVA>" +
      H("sii:TipoImpositivo", r.tipo) + H("sii:BaseImponible", r.base) +
      H(emitida ? "sii:CuotaRepercutida" : "sii:CuotaSoportada", r.cuota) +
      "</sii:DetalleIVA></sii:DesgloseIVA></sii:NoExenta></sii:Sujeta>" + r.extraDesglose + "</sii:DesgloseFactura>";
  // For emitidas the issuer NIF is fixed to the header's titular NIF and r.nif is only the
  // counterpart. For recibidas r.nif is both issuer and counterpart. The CSV is "CSV" + numSerie,
  // so the default record gets "CSVF-1".
  return "<siiLRRC:RegistroRespuestaConsultaLRFacturas" + rec + ">" +
         "<siiLRRC:IDFactura><sii:IDEmisorFactura>" + H("sii:NIF", emitida ? "B12345674" : r.nif) +
         "</sii:IDEmisorFactura>" + H("sii:NumSerieFacturaEmisor", r.numSerie) +
         H("sii:FechaExpedicionFacturaEmisor", r.fecha) + "</siiLRRC:IDFactura>" +
         "<siiLRRC:DatosFactura" + (emitida ? "Emitida" : "Recibida") + ">" + H("siiLRRC:TipoFactura", r.tipoFactura) +
         H("siiLRRC:ClaveRegimenEspecialOTrascendencia", "01") + H("siiLRRC:ImporteTotal", r.total) +
         H("siiLRRC:DescripcionOperacion", "Venta") +
         "<siiLRRC:Contraparte>" + H("sii:NombreRazon", r.nombre) + H("sii:NIF", r.nif) + "</siiLRRC:Contraparte>" +
         (emitida ? "<siiLRRC:TipoDesglose>" + desglose + "</siiLRRC:TipoDesglose>" : desglose) +
         "</siiLRRC:DatosFactura" + (emitida ? "Emitida" : "Recibida") + ">" +
         "<siiLRRC:DatosPresentacion>" + H("sii:NIFPresentador", "B12345674") +
         H("sii:TimestampPresentacion", r.timestamp) + H("sii:CSV", "CSV" + r.numSerie) + "</siiLRRC:DatosPresentacion>" +
         "<siiLRRC:EstadoFactura>" + H("siiLRRC:TimestampUltimaModificacion", r.timestamp) +
         H("siiLRRC:EstadoRegistro", r.estado) + "</siiLRRC:EstadoFactura>" +
         "</siiLRRC:RegistroRespuestaConsultaLRFacturas" + rec + ">";
}

// Declares both prefixes on the response element so that every record's tags resolve.
// ResultadoConsulta is SinDatos only for an empty vector and ConDatos otherwise. paginacion goes
// into IndicadorPaginacion unchanged.
inline std::string RespuestaAeat(const std::vector<Registro>& registros, bool emitida = true,
                                 const std::string& paginacion = "N") {
  const std::string rec = emitida ? "Emitidas" : "Recibidas";
  std::string cuerpo;
  // Records are concatenated in vector order, so a reader should return them in that same order.
  for (const auto& r : registros) cuerpo += RegistroAeat(r, emitida);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body>"
         "<siiLRRC:RespuestaConsultaLRFacturas" + rec + " xmlns:siiLRRC=\"" + kNsAeat +
         "RespuestaConsultaLR.xsd\" xmlns:sii=\"" + kNsAeat + "SuministroInformacion.xsd\">" +
         "<sii:Cabecera>" + H("sii:IDVersionSii", "1.1") + "<sii:Titular>" + H("sii:NombreRazon", "EMPRESA") +
         H("sii:NIF", "B12345674") + "</sii:Titular></sii:Cabecera>" +
         "<siiLRRC:PeriodoLiquidacion>" + H("sii:Ejercicio", "2024") + H("sii:Periodo", "03") +
         "</siiLRRC:PeriodoLiquidacion>" + H("siiLRRC:IndicadorPaginacion", paginacion) +
         H("siiLRRC:ResultadoConsulta", registros.empty() ? "SinDatos" : "ConDatos") + cuerpo +
         "</siiLRRC:RespuestaConsultaLRFacturas" + rec + "></env:Body></env:Envelope>\n";
}

// Forma de la ATC: el espacio de SuministroInformacion por omisión, "ns5:"/"ns3:" para los
// elementos de la respuesta.
inline std::string RegistroAtc(const Registro& r, bool emitida = true) {
  // Only the response's own elements carry p. Data elements such as NIF or BaseImponible take no
  // prefix and belong to the default namespace that RespuestaAtc declares.
  const std::string p = emitida ? "ns5:" : "ns3:";
  const std::string rec = emitida ? "Emitidas" : "Recibidas";
  // This single DetalleIGIC line is shared by both desglose shapes below.
  const std::string linea = "<DetalleIGIC>" + H("TipoImpositivo", r.tipo) + H("BaseImponible", r.base) +
                            H(emitida ? "CuotaRepercutida" : "CuotaSoportada", r.cuota) + "</DetalleIGIC>";
  // Emitidas nest the line under Sujeta/NoExenta, whereas recibidas place DesgloseIGIC directly
  // under DesgloseFactura with no Sujeta. extraDesglose follows in both cases.
  const std::string desglose = emitida ? "<DesgloseFactura><Sujeta><NoExenta>" + H("TipoNoExenta", "S1") +
                                             "<DesgloseIGIC>" + linea + "</DesgloseIGIC></NoExenta></Sujeta>" +
                                             r.extraDesglose + "</DesgloseFactura>"
                                       : "<DesgloseFactura><DesgloseIGIC>" + linea + "</DesgloseIGIC>" +
                                             r.extraDesglose + "</DesgloseFactura>";
  // Elements come in the same order as in RegistroAeat, and the NIF, CSV and timestamp rules are
  // the same. Only the prefixes differ.
  return "<" + p + "RegistroRespuestaConsultaLRFacturas" + rec + ">" + "<" + p + "IDFactura><IDEmisorFactura>" +
         H("NIF", emitida ? "B12345674" : r.nif) + "</IDEmisorFactura>" + H("NumSerieFacturaEmisor", r.numSerie) +
         H("FechaExpedicionFacturaEmisor", r.fecha) + "</" + p + "IDFactura>" + "<" + p + "DatosFactura" +
         (emitida ? "Emitida" : "Recibida") + ">" + H(p + "TipoFactura", r.tipoFactura) +
         H(p + "ClaveRegimenEspecialOTrascendencia", "01") + H(p + "ImporteTotal", r.total) +
         H(p + "DescripcionOperacion", "Venta") + "<" + p + "Contraparte>" + H("NombreRazon", r.nombre) +
         H("NIF", r.nif) + "</" + p + "Contraparte>" +
         (emitida ? "<" + p + "TipoDesglose>" + desglose + "</" + p + "TipoDesglose>" : desglose) + "</" + p +
         "DatosFactura" + (emitida ? "Emitida" : "Recibida") + ">" + "<" + p + "DatosPresentacion>" +
         H("NIFPresentador", "B12345674") + H("TimestampPresentacion", r.timestamp) + H("CSV", "CSV" + r.numSerie) +
         "</" + p + "DatosPresentacion>" + "<" + p + "EstadoFactura>" + H(p + "TimestampUltimaModificacion", r.timestamp) +
         H(p + "EstadoRegistro", r.estado) + "</" + p + "EstadoFactura>" + "</" + p +
         "RegistroRespuestaConsultaLRFacturas" + rec + ">";
}

// Unlike RespuestaAeat, this takes no paginacion argument: IndicadorPaginacion is always "N", and
// the header version is "1.0" instead of "1.1".
inline std::string RespuestaAtc(const std::vector<Registro>& registros, bool emitida = true) {
  // The prefix here has no colon because it is also used as the name in the xmlns declaration.
  const std::string p = emitida ? "ns5" : "ns3";
  const std::string rec = emitida ? "Emitidas" : "Recibidas";
  std::string cuerpo;
  for (const auto& r : registros) cuerpo += RegistroAtc(r, emitida);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "<" + p + ":RespuestaConsultaLRFacturas" + rec + " xmlns=\"" + kNsAtc + "SuministroInformacion.xsd\" xmlns:" +
         p + "=\"" + kNsAtc + "RespuestaConsultaLR.xsd\">" + "<Cabecera>" + H("IDVersionSii", "1.0") + "<Titular>" +
         H("NombreRazon", "EMPRESA") + H("NIF", "B12345674") + "</Titular></Cabecera>" + "<" + p +
         ":PeriodoLiquidacion>" + H("Ejercicio", "2024") + H("Periodo", "03") + "</" + p + ":PeriodoLiquidacion>" +
         H(p + ":IndicadorPaginacion", "N") + H(p + ":ResultadoConsulta", registros.empty() ? "SinDatos" : "ConDatos") +
         cuerpo + "</" + p + ":RespuestaConsultaLRFacturas" + rec + "></soap:Body></soap:Envelope>\n";
}

// A SOAP fault with no query response inside the Body, for the error path. It uses the same env
// envelope prefix as RespuestaAeat.
inline const std::string kFaltaSoap =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><env:Fault>"
    "<faultcode>env:Server</faultcode><faultstring>Codigo[-1].Error interno</faultstring>"
    "</env:Fault></env:Body></env:Envelope>\n";

}  // namespace respuestas
