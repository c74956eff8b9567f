// Lectura segura de XML y recorrido por nombre local.
#include "XmlLectura.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>

namespace agencia {

// Deleter of the unique_ptr in DocumentoXml, so each parsed tree is freed with xmlFreeDoc when its
// owner is destroyed.
void DocumentoXml::Libera::operator()(xmlDoc* d) const { xmlFreeDoc(d); }

DocumentoXml::DocumentoXml(xmlDoc* doc, std::string error) : doc_(doc), error_(std::move(error)) {}

DocumentoXml LeerXml(const std::string& texto) {
  xmlParserCtxtPtr ctx = xmlNewParserCtxt();
  if (!ctx) return DocumentoXml(nullptr, "sin memoria");
  // Sin XML_PARSE_NOENT ni XML_PARSE_DTDLOAD: las entidades externas no se resuelven nunca.
  xmlDocPtr doc = xmlCtxtReadMemory(ctx, texto.data(), static_cast<int>(texto.size()), "peticion.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // NOERROR and NOWARNING stop libxml2 from printing. The message is read from the context's last
  // error instead and trimmed of trailing newlines and spaces.
  std::string error;
  if (!doc) {
    const xmlError* e = xmlCtxtGetLastError(ctx);
    error = e && e->message ? e->message : "documento vacío o ilegible";
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
  }
  // The context is freed only after the message was copied, because that last error lives inside
  // it.
  xmlFreeParserCtxt(ctx);
  // A parse that yields a document with no root element is reported as invalid, so Valido() being
  // true means the document has a root.
  if (doc && !xmlDocGetRootElement(doc)) {
    xmlFreeDoc(doc);
    return DocumentoXml(nullptr, "documento sin elemento raíz");
  }
  return DocumentoXml(doc, error);
}

std::string NombreLocal(const xmlNode* n) { return n && n->name ? reinterpret_cast<const char*>(n->name) : ""; }

std::string EspacioNombres(const xmlNode* n) {
  return n && n->ns && n->ns->href ? reinterpret_cast<const char*>(n->ns->href) : "";
}

bool EsElemento(const xmlNode* n, const std::string& ns, const std::string& nombre) {
  return n && n->type == XML_ELEMENT_NODE && NombreLocal(n) == nombre && EspacioNombres(n) == ns;
}

xmlNode* PrimerElemento(const xmlNode* padre) {
  if (!padre) return nullptr;
  for (xmlNode* h = padre->children; h; h = h->next)
    if (h->type == XML_ELEMENT_NODE) return h;
  return nullptr;
}

xmlNode* PrimerHijo(const xmlNode* padre, const std::string& ns, const std::string& nombre) {
  if (!padre) return nullptr;
  for (xmlNode* h = padre->children; h; h = h->next)
    if (EsElemento(h, ns, nombre)) return h;
  return nullptr;
}

std::vector<xmlNode*> HijosElemento(const xmlNode* padre) {
  std::vector<xmlNode*> r;
  if (!padre) return r;
  for (xmlNode* h = padre->children; h; h = h->next)
    if (h->type == XML_ELEMENT_NODE) r.push_back(h);
  return r;
}

// Follows the path one segment at a time, taking the first element child whose local name matches,
// whatever its namespace. For example, "A/B" looks for A under desde, then for B under that A. An
// empty path, or an empty segment as in "A//B" or a trailing "/", finds no child and gives
// nullptr.
xmlNode* Ruta(const xmlNode* desde, const std::string& ruta) {
  const xmlNode* actual = desde;
  size_t inicio = 0;
  while (actual && inicio <= ruta.size()) {
    size_t fin = ruta.find('/', inicio);
    const std::string parte = ruta.substr(inicio, fin == std::string::npos ? std::string::npos : fin - inicio);
    const xmlNode* siguiente = nullptr;
    for (xmlNode* h = actual->children; h && !siguiente; h = h->next)
      if (h->type == XML_ELEMENT_NODE && NombreLocal(h) == parte) siguiente = h;
    actual = siguiente;
    if (fin == std::string::npos) break;
    inicio = fin + 1;
  }
  return const_cast<xmlNode*>(actual);
}

// Joins only the direct text and CDATA children, so text inside child elements is left out: for
// <a>x<b>y</b>z</a> the result is "xz".
std::string Texto(const xmlNode* n) {
  if (!n) return {};
  std::string r;
  for (xmlNode* h = n->children; h; h = h->next)
    if ((h->type == XML_TEXT_NODE || h->type == XML_CDATA_SECTION_NODE) && h->content)
      r += reinterpret_cast<const char*>(h->content);
  return r;
}

std::string TextoRuta(const xmlNode* desde, const std::string& ruta) { return Texto(Ruta(desde, ruta)); }

namespace {
// Depth-first in document order. A matching element is still searched, so matches nested inside it
// are also collected. desde itself is never included, and the recursion is as deep as the tree.
void Recoger(const xmlNode* n, const std::string& nombre, std::vector<xmlNode*>& r) {
  for (xmlNode* h = n->children; h; h = h->next) {
    if (h->type != XML_ELEMENT_NODE) continue;
    if (NombreLocal(h) == nombre) r.push_back(h);
    Recoger(h, nombre, r);
  }
}
}  // namespace

std::vector<xmlNode*> Descendientes(const xmlNode* desde, const std::string& nombre) {
  std::vector<xmlNode*> r;
  if (desde) Recoger(desde, nombre, r);
  return r;
}

}  // namespace agencia
