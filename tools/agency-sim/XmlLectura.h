// Lectura de mensajes XML con libxml2 sin red ni entidades externas, y pequeñas ayudas para
// recorrer elementos por nombre local.
#pragma once
#include <memory>
#include <string>
#include <vector>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace agencia {

// Documento leído (dueño del árbol).
class DocumentoXml {
public:
  DocumentoXml() = default;
  DocumentoXml(xmlDoc* doc, std::string error);
  bool Valido() const { return doc_ != nullptr; }
  xmlDoc* Doc() const { return doc_.get(); }
  const std::string& Error() const { return error_; }

private:
  struct Libera {
    void operator()(xmlDoc* d) const;
  };
  std::unique_ptr<xmlDoc, Libera> doc_;
  std::string error_;
};

// Lee un texto XML: sin acceso a la red, sin sustituir entidades ni cargar DTD.
DocumentoXml LeerXml(const std::string& texto);

std::string NombreLocal(const xmlNode* n);
std::string EspacioNombres(const xmlNode* n);  // "" si no tiene
bool EsElemento(const xmlNode* n, const std::string& ns, const std::string& nombre);
xmlNode* PrimerElemento(const xmlNode* padre);
xmlNode* PrimerHijo(const xmlNode* padre, const std::string& ns, const std::string& nombre);
std::vector<xmlNode*> HijosElemento(const xmlNode* padre);
// Hijo por nombres locales separados por "/" ("IDFactura/IDEmisorFactura/NIF"); nullptr si falta.
xmlNode* Ruta(const xmlNode* desde, const std::string& ruta);
// Texto del elemento (sus nodos de texto), "" si el elemento es nulo.
std::string Texto(const xmlNode* n);
std::string TextoRuta(const xmlNode* desde, const std::string& ruta);
// Todos los descendientes (en orden de documento) con ese nombre local.
std::vector<xmlNode*> Descendientes(const xmlNode* desde, const std::string& nombre);

}  // namespace agencia
