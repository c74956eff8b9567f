// Validador de esquemas: compila cada XSD con sus importaciones relativas y recoge los mensajes de
// libxml2 de cada validación sin tocar el manejador global de errores.
#include "ValidadorEsquemas.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <filesystem>
#include <stdexcept>

#include "XmlLectura.h"

namespace agencia {
namespace {

// Indexed by the numeric value of Esquema, so this order must match that enum: supply, supply
// response, query, query response.
const char* kFicheros[] = {"SuministroLR.xsd", "RespuestaSuministro.xsd", "ConsultaLR.xsd", "RespuestaConsultaLR.xsd"};

// libxml2 structured-error callback; datos is the vector of the parse or validation in progress.
// Trailing newlines and spaces are trimmed, and when libxml2 knows the line it is added as a
// prefix, as in "línea 12: …".
void RecogerError(void* datos, xmlErrorPtr error) {
  if (!error || !error->message) return;
  auto* lista = static_cast<std::vector<std::string>*>(datos);
  std::string texto = error->message;
  while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' ')) texto.pop_back();
  if (error->line > 0) texto = "línea " + std::to_string(error->line) + ": " + texto;
  lista->push_back(texto);
}

}  // namespace

ValidadorEsquemas::ValidadorEsquemas(std::string carpetaEsquemas) : carpeta_(std::move(carpetaEsquemas)) {
  xmlInitParser();
}

ValidadorEsquemas::~ValidadorEsquemas() {
  for (auto& fila : esquemas_)
    for (auto*& e : fila)
      if (e) xmlSchemaFree(e);
}

// Returns the cached compiled schema, compiling it on first request. The lock is held through
// compilation, so concurrent first calls compile each schema only once. e is a reference into the
// cache, so assigning the parse result stores it. A failed compile leaves the slot null, and a
// later call tries again.
xmlSchema* ValidadorEsquemas::Cargar(Regimen regimen, Esquema esquema) const {
  std::lock_guard<std::mutex> bloqueo(mutex_);
  xmlSchema*& e = esquemas_[regimen == Regimen::Aeat ? 0 : 1][static_cast<int>(esquema)];
  if (e) return e;
  const std::string ruta = carpeta_ + "/" + NombreRegimen(regimen) + "/" + kFicheros[static_cast<int>(esquema)];
  if (!std::filesystem::exists(ruta)) throw std::runtime_error("no se encuentra el esquema " + ruta);
  std::vector<std::string> errores;
  xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(ruta.c_str());
  if (!ctx) throw std::runtime_error("no se puede leer el esquema " + ruta);
  xmlSchemaSetParserStructuredErrors(ctx, RecogerError, &errores);
  e = xmlSchemaParse(ctx);
  // The context is freed before errores goes out of scope because it holds a pointer to that
  // vector.
  xmlSchemaFreeParserCtxt(ctx);
  if (!e) {
    std::string detalle = errores.empty() ? std::string() : ": " + errores.front();
    throw std::runtime_error("el esquema " + ruta + " no compila" + detalle);
  }
  return e;
}

// Each call uses its own validation context over the shared compiled schema. A nonzero result with
// no collected message still yields one error, so an empty vector can only come from a zero
// result.
std::vector<std::string> ValidadorEsquemas::Validar(Regimen regimen, Esquema esquema, xmlNode* elemento) const {
  xmlSchema* e = Cargar(regimen, esquema);
  std::vector<std::string> errores;
  xmlSchemaValidCtxtPtr ctx = xmlSchemaNewValidCtxt(e);
  if (!ctx) throw std::runtime_error("sin memoria para validar");
  xmlSchemaSetValidStructuredErrors(ctx, RecogerError, &errores);
  int r = xmlSchemaValidateOneElement(ctx, elemento);
  xmlSchemaFreeValidCtxt(ctx);
  if (r != 0 && errores.empty()) errores.push_back("el documento no es válido (código " + std::to_string(r) + ")");
  return errores;
}

std::vector<std::string> ValidadorEsquemas::ValidarTexto(Regimen regimen, Esquema esquema,
                                                        const std::string& xml) const {
  DocumentoXml doc = LeerXml(xml);
  if (!doc.Valido()) return {"XML mal formado: " + doc.Error()};
  xmlNode* raiz = xmlDocGetRootElement(doc.Doc());
  xmlNode* objetivo = raiz;
  // A SOAP envelope is unwrapped to the first element child of Body, whatever its namespace; any
  // other root is validated as it is. The tree stays owned by doc until Validar returns.
  if (EsElemento(raiz, kNsSoap, "Envelope")) {
    xmlNode* body = PrimerHijo(raiz, kNsSoap, "Body");
    objetivo = body ? PrimerElemento(body) : nullptr;
    if (!objetivo) return {"el sobre SOAP no tiene cuerpo"};
  }
  return Validar(regimen, esquema, objetivo);
}

}  // namespace agencia
