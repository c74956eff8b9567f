// Respuestas de la agencia escritas a mano para las pruebas de los almacenes, con los prefijos de
// cada régimen (AEAT: env, siiR y sii; ATC: soap, ns4/ns5 y SuministroInformacion sin prefijo).
#pragma once
#include <string>
#include <vector>

namespace prueba {

// One invoice line of a test response. Empty codigo, descripcion or csvLinea leave their elements
// out of the line; fecha and nifEmisor have defaults so most tests give only number and state.
struct LineaPrueba {
  std::string numero{};
  std::string estado{};  // Correcto, AceptadoConErrores, Incorrecto
  std::string codigo{};
  std::string descripcion{};
  std::string fecha = "15-03-2024";
  std::string nifEmisor = "B12345674";
  std::string csvLinea{};  // CSV de un registro duplicado dentro de la línea
};

// Builds a SOAP envelope whose body root is elemento under the siiR prefix, with the presentation
// data, the batch state and one RespuestaLinea per entry in the order given. Values are pasted in
// as given, with no XML escaping. For example, elemento "RespuestaLRFacturasRecibidas" opens and
// closes <siiR:RespuestaLRFacturasRecibidas>.
inline std::string RespuestaAeat(const std::string& csv, const std::vector<LineaPrueba>& lineas,
                                 const std::string& elemento = "RespuestaLRFacturasEmitidas",
                                 const std::string& estadoEnvio = "ParcialmenteCorrecto") {
  std::string t =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\">"
      "<env:Body><siiR:" + elemento +
      " xmlns:siiR=\"https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/"
      "fact/ws/RespuestaSuministro.xsd\" xmlns:sii=\"https://www2.agenciatributaria.gob.es/static_files/common/internet/"
      "dep/aplicaciones/es/aeat/ssii/fact/ws/SuministroInformacion.xsd\">";
  // The batch CSV is written only when non-empty, so a response without it can be built with csv
  // "".
  if (!csv.empty()) t += "<siiR:CSV>" + csv + "</siiR:CSV>";
  t += "<siiR:DatosPresentacion><sii:NIFPresentador>B12345674</sii:NIFPresentador>"
       "<sii:TimestampPresentacion>20-03-2024 10:11:12</sii:TimestampPresentacion></siiR:DatosPresentacion>"
       "<siiR:EstadoEnvio>" + estadoEnvio + "</siiR:EstadoEnvio>";
  for (const auto& l : lineas) {
    t += "<siiR:RespuestaLinea><siiR:IDFactura><sii:IDEmisorFactura><sii:NIF>" + l.nifEmisor +
         "</sii:NIF></sii:IDEmisorFactura><sii:NumSerieFacturaEmisor>" + l.numero +
         "</sii:NumSerieFacturaEmisor><sii:FechaExpedicionFacturaEmisor>" + l.fecha +
         "</sii:FechaExpedicionFacturaEmisor></siiR:IDFactura><siiR:EstadoRegistro>" + l.estado +
         "</siiR:EstadoRegistro>";
    if (!l.codigo.empty()) t += "<siiR:CodigoErrorRegistro>" + l.codigo + "</siiR:CodigoErrorRegistro>";
    if (!l.descripcion.empty())
      t += "<siiR:DescripcionErrorRegistro>" + l.descripcion + "</siiR:DescripcionErrorRegistro>";
    // The per-line CSV goes after the error code and description, inside the same RespuestaLinea.
    if (!l.csvLinea.empty()) t += "<siiR:CSV>" + l.csvLinea + "</siiR:CSV>";
    t += "</siiR:RespuestaLinea>";
  }
  // The closing tag reuses elemento, so opening and closing tags always match.
  return t + "</siiR:" + elemento + "></env:Body></env:Envelope>";
}

// A SOAP fault with an unprefixed faultcode and faultstring holding the given texts.
inline std::string FaltaSoap(const std::string& codigo, const std::string& texto) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<env:Body><env:Fault><faultcode>" + codigo + "</faultcode><faultstring>" + texto +
         "</faultstring></env:Fault></env:Body></env:Envelope>";
}

// A body that is HTML rather than SOAP, with a 503 heading.
inline const std::string kPaginaHtml =
    "<html><head><title>Servicio no disponible</title></head><body><h1>503</h1></body></html>";

}  // namespace prueba
