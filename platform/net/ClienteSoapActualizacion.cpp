// Petición SOAP 1.1 al servicio de actualizaciones y lectura de su resultado con libxml2 (sin red
// ni entidades externas al analizar).
#include "net/ClienteSoapActualizacion.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <limits>
#include <memory>

#include "net/Direcciones.h"
#include "vb/VbError.h"

namespace red {

namespace {

constexpr const char* kOrigen = "ClienteSoapActualizacion";

// Escapes text for element content; quotes are left alone because the value never goes into an
// attribute. \r becomes &#13; so the parser's line-end normalization cannot turn CR LF into LF.
// Example: "a<b\r\n" becomes "a&lt;b&#13;\n".
std::string Escapar(const std::string& s) {
  std::string r;
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '\r': r += "&#13;"; break;
      default: r.push_back(c);
    }
  }
  return r;
}

// Depth-first search over the node, its siblings and all their descendants. It returns the first
// element in document order whose local name matches, whatever its namespace prefix.
const xmlNode* Buscar(const xmlNode* nodo, const char* nombre) {
  for (const xmlNode* n = nodo; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(n->name), nombre) == 0) return n;
    if (const xmlNode* hijo = Buscar(n->children, nombre)) return hijo;
  }
  return nullptr;
}

// Concatenates all descendant text and frees libxml2's copy. A null result becomes "".
std::string Contenido(const xmlNode* n) {
  xmlChar* c = xmlNodeGetContent(n);
  std::string r = c ? reinterpret_cast<const char*>(c) : "";
  xmlFree(c);
  return r;
}

}  // namespace

void ClienteSoapActualizacion::InitFromWsdl(const std::string& urlWsdl, const std::string&, const std::string&,
                                            const std::string&) {
  std::string servicio = urlWsdl.substr(0, urlWsdl.find('?'));
  PartesDireccion p = Partir(servicio);
  if (p.esquema != "https" || p.servidor.empty())
    vb::Raise(NumeroErrorRed(kDireccionNoValida), "El servicio de actualizaciones necesita una dirección https", kOrigen);
  // Set only after the check passes. Until then servicio_ stays empty, and ConsultaActualizacion
  // refuses to run.
  servicio_ = servicio;
}

std::string ClienteSoapActualizacion::ConsultaActualizacion(const std::string& peticion) {
  if (servicio_.empty()) vb::Raise(vb::errObjetoNoEstablecido, "Cliente de actualizaciones sin preparar", kOrigen);
  PeticionHttps p;
  p.url = servicio_;
  p.cabeceras = {"Content-Type: text/xml; charset=utf-8",
                 std::string("SOAPAction: \"") + kEspacio + "ConsultaActualizacion\""};
  p.cuerpo = std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>") +
             "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
             "<ConsultaActualizacion xmlns=\"" + kEspacio + "\"><fichero>" + Escapar(peticion) +
             "</fichero></ConsultaActualizacion></soap:Body></soap:Envelope>";
  // No identity and no local authorities are set, so no client certificate is sent.
  p.ficheroCa = ficheroCa;
  p.segundosConexion = segundosConexion;
  p.segundosTotal = segundosTotal;
  RespuestaHttps r = Post(p);
  return LeerResultado(r.estado, r.cuerpo);
}

std::string ClienteSoapActualizacion::LeerResultado(long estado, const std::string& cuerpo) {
  // xmlReadMemory takes an int length, so larger bodies are refused before the cast.
  if (cuerpo.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
    vb::Raise(vb::errLlamadaNoValida, "Respuesta demasiado grande del servicio de actualizaciones", kOrigen);
  // NONET keeps the parser from fetching anything; errors are silent. An unparsable body leaves
  // raiz null and ends in the "respuesta no válida" error.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(cuerpo.data(), static_cast<int>(cuerpo.size()), nullptr, nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  const xmlNode* raiz = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  // The Fault is checked before the status, so a fault sent with HTTP 500 reports its faultstring
  // instead of the generic message.
  if (const xmlNode* fallo = raiz ? Buscar(raiz, "Fault") : nullptr) {
    const xmlNode* texto = Buscar(fallo->children, "faultstring");
    vb::Raise(vb::errLlamadaNoValida, "El servicio de actualizaciones respondió un fallo: " + (texto ? Contenido(texto) : ""),
              kOrigen);
  }
  // A result is accepted only with status 200.
  const xmlNode* resultado = raiz && estado == 200 ? Buscar(raiz, "ConsultaActualizacionResult") : nullptr;
  if (!resultado)
    vb::Raise(vb::errLlamadaNoValida,
              "Respuesta no válida del servicio de actualizaciones (HTTP " + std::to_string(estado) + ")", kOrigen);
  return Contenido(resultado);
}

}  // namespace red
