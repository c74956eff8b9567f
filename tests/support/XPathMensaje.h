// Consultas XPath sobre un mensaje generado, con los prefijos soapenv, siiLR y sii ligados a los
// espacios de nombres del juego de esquemas (IVA o IGIC). Quien lo usa enlaza libxml2 (a través de
// vxsii_agency_lib).
#pragma once
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace prueba {

class XPathMensaje {
public:
  XPathMensaje(std::string texto, bool iva) {
    if (texto.rfind("\xEF\xBB\xBF", 0) == 0) texto.erase(0, 3);
    doc_ = xmlReadMemory(texto.data(), static_cast<int>(texto.size()), "mensaje.xml", nullptr,
                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc_) throw std::runtime_error("mensaje mal formado");
    ctx_ = xmlXPathNewContext(doc_);
    const std::string base = std::string("https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/"
                                         "aplicaciones/es/aeat/ssii/") +
                             (iva ? "fact" : "igic") + "/ws/";
    Ligar("soapenv", "http://schemas.xmlsoap.org/soap/envelope/");
    Ligar("siiLR", base + "SuministroLR.xsd");
    Ligar("sii", base + "SuministroInformacion.xsd");
  }
  ~XPathMensaje() {
    if (ctx_) xmlXPathFreeContext(ctx_);
    if (doc_) xmlFreeDoc(doc_);
  }
  XPathMensaje(const XPathMensaje&) = delete;
  XPathMensaje& operator=(const XPathMensaje&) = delete;

  // Textos de los nodos que da la expresión, en orden del documento.
  std::vector<std::string> Valores(const std::string& expresion) const {
    std::vector<std::string> r;
    xmlXPathObjectPtr o = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expresion.c_str()), ctx_);
    if (!o) throw std::runtime_error("expresión XPath no válida: " + expresion);
    if (o->nodesetval)
      for (int i = 0; i < o->nodesetval->nodeNr; ++i) {
        xmlChar* t = xmlNodeGetContent(o->nodesetval->nodeTab[i]);
        r.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
        xmlFree(t);
      }
    xmlXPathFreeObject(o);
    return r;
  }
  // El único valor de la expresión ("" si no hay ninguno; error si hay varios).
  std::string Valor(const std::string& expresion) const {
    auto v = Valores(expresion);
    if (v.size() > 1) throw std::runtime_error("varios nodos para " + expresion);
    return v.empty() ? std::string() : v.front();
  }
  size_t Cuenta(const std::string& expresion) const { return Valores(expresion).size(); }
  // Nombres locales de los hijos elemento del nodo de la expresión, en orden.
  std::vector<std::string> Hijos(const std::string& expresion) const {
    std::vector<std::string> r;
    xmlXPathObjectPtr o = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expresion.c_str()), ctx_);
    if (o && o->nodesetval && o->nodesetval->nodeNr > 0)
      for (xmlNode* n = o->nodesetval->nodeTab[0]->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE) r.emplace_back(reinterpret_cast<const char*>(n->name));
    if (o) xmlXPathFreeObject(o);
    return r;
  }

private:
  void Ligar(const char* prefijo, const std::string& uri) {
    xmlXPathRegisterNs(ctx_, reinterpret_cast<const xmlChar*>(prefijo), reinterpret_cast<const xmlChar*>(uri.c_str()));
  }
  xmlDocPtr doc_ = nullptr;
  xmlXPathContextPtr ctx_ = nullptr;
};

}  // namespace prueba
