// Lector de respuestas sobre libxml2: lectura segura y recorrido por nombres con prefijo.
#include "xml/LectorXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <fstream>
#include <iterator>
#include <mutex>

namespace xml {

namespace {

const char* C(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// A text node with no content counts as blank; only space, tab, CR and LF are blank, so any other
// byte makes the text visible.
bool TextoEnBlanco(const xmlNode* n) {
  if (!n->content) return true;
  for (const xmlChar* p = n->content; *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  return true;
}

// Los nodos que un lector ve como hijos: elementos, textos con algo y comentarios.
bool Visible(const xmlNode* n) {
  // Every other node type, such as processing instructions, is left out of Hijos and NumeroHijos.
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_COMMENT_NODE:
      return true;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
      return !TextoEnBlanco(n);
    default:
      return false;
  }
}

// Appends the text and CDATA of all descendants in document order with no separator and no
// trimming; comments contribute nothing.
void UnirTexto(const xmlNode* n, std::string& r) {
  for (const xmlNode* h = n->children; h; h = h->next) {
    if ((h->type == XML_TEXT_NODE || h->type == XML_CDATA_SECTION_NODE) && h->content)
      r += C(h->content);
    else if (h->type == XML_ELEMENT_NODE)
      UnirTexto(h, r);
  }
}

// Nombre sin prefijo de un elemento: libxml2 guarda entero el nombre de un prefijo no declarado.
std::string_view Base(const xmlNode* n) {
  // With a namespace, libxml2 already split off the prefix; without one, everything up to the
  // first colon is dropped, so an undeclared "ns5:EstadoRegistro" gives "EstadoRegistro".
  std::string_view s = n->name ? C(n->name) : "";
  if (!n->ns) {
    auto p = s.find(':');
    if (p != std::string_view::npos) s.remove_prefix(p + 1);
  }
  return s;
}

// Compares against "prefix:local" without building the string: for prefix "siiLRRC" and local
// "TipoFactura" the name must be 7+1+11 = 19 chars, with the colon at index 7.
bool NombreIgual(const xmlNode* n, std::string_view nombre) {
  std::string_view local = n->name ? C(n->name) : "";
  if (n->ns && n->ns->prefix) {
    std::string_view prefijo = C(n->ns->prefix);
    if (nombre.size() != prefijo.size() + 1 + local.size()) return false;
    return IgualesSinCaso(nombre.substr(0, prefijo.size()), prefijo) && nombre[prefijo.size()] == ':' &&
           IgualesSinCaso(nombre.substr(prefijo.size() + 1), local);
  }
  // No declared prefix: the stored name is compared as is, which for an undeclared prefix still
  // includes "prefix:".
  return IgualesSinCaso(local, nombre);
}

bool TextoSinBlanco(const xmlNode* n) {
  std::string t;
  UnirTexto(n, t);
  return !EnBlanco(t);
}

// Búsqueda en orden de documento; `padre` es el padre del nodo examinado.
const xmlNode* BuscarEn(const xmlNode* n, std::string_view nombre, std::string_view nombrePadre) {
  // Only elements match or are searched; text, comments and other nodes end the branch at once.
  if (n->type != XML_ELEMENT_NODE) return nullptr;
  if (NombreIgual(n, nombre)) {
    // The parent is compared by its base name, so the parent's prefix never matters, and the root
    // element, whose parent is the document node, never passes a non-blank nombrePadre.
    bool padreVale = EnBlanco(nombrePadre) ||
                     (n->parent && n->parent->type == XML_ELEMENT_NODE && IgualesSinCaso(Base(n->parent), nombrePadre));
    // A match with blank text returns null without descending, so the caller's loop moves on to
    // the next sibling and anything nested under that element is never looked at.
    if (padreVale) return TextoSinBlanco(n) ? n : nullptr;
  }
  for (const xmlNode* h = n->children; h; h = h->next)
    if (const xmlNode* r = BuscarEn(h, nombre, nombrePadre)) return r;
  return nullptr;
}

// Pre-order walk that excludes n itself; unlike the other lookups the base name is compared
// exactly, so case matters here.
void Recoger(const xmlNode* n, std::string_view base, std::vector<Nodo>& r) {
  for (const xmlNode* h = n->children; h; h = h->next) {
    if (h->type != XML_ELEMENT_NODE) continue;
    if (Base(h) == base) r.emplace_back(h);
    Recoger(h, base, r);
  }
}

std::string LineaDe(std::string_view texto, int linea) {
  if (linea <= 0) return {};
  std::size_t inicio = 0;
  for (int i = 1; i < linea; ++i) {
    auto p = texto.find('\n', inicio);
    if (p == std::string_view::npos) return {};
    inicio = p + 1;
  }
  auto fin = texto.find('\n', inicio);
  std::string r(texto.substr(inicio, fin == std::string_view::npos ? std::string_view::npos : fin - inicio));
  if (!r.empty() && r.back() == '\r') r.pop_back();
  // Una línea enorme (un fichero sin saltos) no se copia entera en el aviso.
  if (r.size() > 200) r.resize(200);
  return r;
}

}  // namespace

// Only a-z are folded, by subtracting 32; other bytes compare as they are, so the UTF-8 bytes of
// "ñ" and "Ñ" differ.
bool IgualesSinCaso(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool EnBlanco(std::string_view s) {
  for (char c : s)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

bool Nodo::EsElemento() const { return n_ && n_->type == XML_ELEMENT_NODE; }
bool Nodo::EsTexto() const { return n_ && (n_->type == XML_TEXT_NODE || n_->type == XML_CDATA_SECTION_NODE); }

// The prefix comes from the declared namespace; an undeclared prefix is already part of n_->name.
std::string Nodo::Nombre() const {
  if (!n_) return {};
  if (n_->type == XML_TEXT_NODE || n_->type == XML_CDATA_SECTION_NODE) return "#text";
  if (n_->type == XML_COMMENT_NODE) return "#comment";
  std::string r;
  if (n_->ns && n_->ns->prefix) {
    r = C(n_->ns->prefix);
    r += ':';
  }
  if (n_->name) r += C(n_->name);
  return r;
}

std::string Nodo::NombreBase() const {
  if (!EsElemento()) return Nombre();
  return std::string(Base(n_));
}

// Derived from Nombre, so "#text" and "#comment" give "", and the colon is kept:
// "siiLRRC:TipoFactura" gives "siiLRRC:".
std::string Nodo::Prefijo() const {
  std::string n = Nombre();
  auto p = n.find(':');
  return p == std::string::npos ? std::string() : n.substr(0, p + 1);
}

std::string Nodo::Texto() const {
  if (!n_) return {};
  if (EsTexto()) return n_->content ? C(n_->content) : "";
  if (n_->type == XML_COMMENT_NODE) return {};
  std::string r;
  UnirTexto(n_, r);
  return r;
}

// Applies the same Visible filter as NumeroHijos, so the two always agree; non-elements have no
// children.
std::vector<Nodo> Nodo::Hijos() const {
  std::vector<Nodo> r;
  if (!n_ || n_->type != XML_ELEMENT_NODE) return r;
  for (const xmlNode* h = n_->children; h; h = h->next)
    if (Visible(h)) r.emplace_back(h);
  return r;
}

std::size_t Nodo::NumeroHijos() const {
  std::size_t r = 0;
  if (!n_ || n_->type != XML_ELEMENT_NODE) return r;
  for (const xmlNode* h = n_->children; h; h = h->next)
    if (Visible(h)) ++r;
  return r;
}

Nodo Nodo::Padre() const {
  if (!n_ || !n_->parent || n_->parent->type != XML_ELEMENT_NODE) return Nodo();
  return Nodo(n_->parent);
}

// Matches the attribute's local name exactly, ignoring case-insensitivity and namespace; the first
// match wins, and a missing attribute is indistinguishable from an empty one.
std::string Nodo::Atributo(std::string_view nombre) const {
  if (!EsElemento()) return {};
  for (const xmlAttr* a = n_->properties; a; a = a->next) {
    if (!a->name || std::string_view(C(a->name)) != nombre) continue;
    std::string r;
    for (const xmlNode* t = a->children; t; t = t->next)
      if (t->content) r += C(t->content);
    return r;
  }
  return {};
}

// Looks only at direct element children, never deeper.
Nodo Nodo::Hijo(std::string_view nombre) const {
  if (!EsElemento()) return Nodo();
  for (const xmlNode* h = n_->children; h; h = h->next)
    if (h->type == XML_ELEMENT_NODE && NombreIgual(h, nombre)) return Nodo(h);
  return Nodo();
}

Nodo Nodo::Buscar(std::string_view nombre, std::string_view nombrePadre) const {
  if (!n_) return Nodo();
  return Nodo(BuscarEn(n_, nombre, nombrePadre));
}

std::string Nodo::BuscarTexto(std::string_view nombre, std::string_view nombrePadre) const {
  return Buscar(nombre, nombrePadre).Texto();
}

std::vector<Nodo> Nodo::Descendientes(std::string_view nombreBase) const {
  std::vector<Nodo> r;
  if (EsElemento()) Recoger(n_, nombreBase, r);
  return r;
}

void DocumentoXml::Libera::operator()(xmlDoc* d) const { xmlFreeDoc(d); }

Nodo DocumentoXml::Raiz() const { return doc_ ? Nodo(xmlDocGetRootElement(doc_.get())) : Nodo(); }

DocumentoXml DocumentoXml::LeerTexto(std::string_view texto, const std::string& nombre) {
  static std::once_flag inicio;
  // libxml2 global setup runs once per process even if several threads read at the same time.
  std::call_once(inicio, [] { xmlInitParser(); });

  DocumentoXml r;
  // The INT32_MAX check is needed because xmlCtxtReadMemory takes the length as int.
  if (texto.size() > kTamanoMaximo || texto.size() > static_cast<std::size_t>(INT32_MAX)) {
    r.error_ = {1, "el fichero es demasiado grande", 0, {}};
    return r;
  }
  // Una respuesta de la Agencia no trae DOCTYPE: se rechaza antes de leer nada de lo que declare.
  if (texto.find("<!DOCTYPE") != std::string_view::npos) {
    r.error_ = {1, "el documento declara un DTD, que no se admite", 0, {}};
    return r;
  }
  xmlParserCtxtPtr ctx = xmlNewParserCtxt();
  if (!ctx) {
    r.error_ = {1, "sin memoria", 0, {}};
    return r;
  }
  // Sin XML_PARSE_NOENT, XML_PARSE_DTDLOAD ni XML_PARSE_HUGE: ninguna entidad se sustituye, ningún
  // DTD se carga y los límites de profundidad y tamaño de libxml2 siguen puestos.
  xmlDocPtr doc = xmlCtxtReadMemory(ctx, texto.data(), static_cast<int>(texto.size()), nombre.c_str(), nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  // Both a missing tree and a tree from an input that was not well formed are reported, with the
  // error's code, message and line when libxml2 gives them and 1 or a generic text when not.
  if (!doc || !ctx->wellFormed) {
    const xmlError* e = xmlCtxtGetLastError(ctx);
    ErrorLectura err;
    err.codigo = e && e->code ? e->code : 1;
    err.razon = e && e->message ? e->message : "documento vacío o ilegible";
    while (!err.razon.empty() && (err.razon.back() == '\n' || err.razon.back() == ' ')) err.razon.pop_back();
    err.linea = e ? e->line : 0;
    err.textoFuente = LineaDe(texto, err.linea);
    r.error_ = std::move(err);
    // On every failure path the partial document and the context are both freed here, since doc_
    // does not own them yet.
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctx);
    return r;
  }
  xmlFreeParserCtxt(ctx);
  r.doc_.reset(doc);
  // A second check on the parsed tree: any internal or external subset still rejects the document,
  // and doc_ is reset so Valido() is false.
  if (doc->intSubset || doc->extSubset) {
    r.doc_.reset();
    r.error_ = {1, "el documento declara un DTD, que no se admite", 0, {}};
    return r;
  }
  // An error with no root also drops the tree, so a valid DocumentoXml always has a root.
  if (!xmlDocGetRootElement(doc)) {
    r.doc_.reset();
    r.error_ = {1, "documento sin elemento raíz", 0, {}};
  }
  return r;
}

DocumentoXml DocumentoXml::LeerFichero(const std::string& ruta) {
  DocumentoXml r;
  if (ruta.empty()) {
    r.error_ = {1, "no se ha indicado el fichero", 0, {}};
    return r;
  }
  // Opened in binary so CR LF is kept and LineaDe sees the same bytes libxml2 counted.
  std::ifstream f(ruta, std::ios::binary);
  if (!f) {
    r.error_ = {1, "no se encuentra o no se puede abrir el fichero " + ruta, 0, {}};
    return r;
  }
  f.seekg(0, std::ios::end);
  const auto tam = f.tellg();
  // tellg returns -1 when the size cannot be obtained, which is reported as too large; an empty
  // file passes here and fails later in LeerTexto as unreadable.
  if (tam < 0 || static_cast<std::size_t>(tam) > kTamanoMaximo) {
    r.error_ = {1, "el fichero es demasiado grande", 0, {}};
    return r;
  }
  f.seekg(0, std::ios::beg);
  std::string texto(static_cast<std::size_t>(tam), '\0');
  f.read(texto.data(), tam);
  return LeerTexto(texto, ruta);
}

}  // namespace xml
