// Lector de las respuestas de la Agencia: un árbol de sólo lectura sobre libxml2, leído sin red,
// sin DTD y sin entidades, donde los elementos se buscan por su nombre con prefijo tal como viene
// escrito ("siiLRRC:TipoFactura", "ns5:EstadoRegistro"). Lo usan todos los lectores de respuestas.
//
// Contrato:
// - Una respuesta es entrada de fuera: nunca se sigue una dirección, nunca se carga un DTD ni se
//   sustituye una entidad. Un documento que trae DOCTYPE se rechaza como error de lectura.
// - Los hijos de un nodo son sus elementos, sus textos que no son sólo blancos (también CDATA) y
//   sus comentarios, en el orden del documento: el espacio entre etiquetas no cuenta.
// - Nombre() es el nombre con su prefijo (el del documento, no el espacio de nombres); NombreBase()
//   el nombre sin prefijo. Las comparaciones "sin distinguir mayúsculas" pliegan sólo ASCII.
// - Texto() une el texto de todo lo que hay debajo del nodo, sin recortar.
// - Un Nodo es un asa ligera: vale mientras viva su DocumentoXml.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

namespace xml {

class Nodo {
public:
  Nodo() = default;
  explicit Nodo(const xmlNode* n) : n_(n) {}

  bool Nulo() const { return n_ == nullptr; }
  explicit operator bool() const { return n_ != nullptr; }
  bool EsElemento() const;
  bool EsTexto() const;  // texto o CDATA

  std::string Nombre() const;      // "prefijo:nombre", o "nombre"; "#text" y "#comment" en los demás
  std::string NombreBase() const;  // sin prefijo
  std::string Prefijo() const;     // con los dos puntos ("siiLRRC:"), o "" si no lleva
  std::string Texto() const;

  std::vector<Nodo> Hijos() const;
  std::size_t NumeroHijos() const;
  bool TieneHijos() const { return NumeroHijos() > 0; }
  Nodo Padre() const;  // nulo para el elemento raíz
  std::string Atributo(std::string_view nombre) const;

  // Primer hijo elemento cuyo nombre con prefijo es `nombre` (sin distinguir mayúsculas).
  Nodo Hijo(std::string_view nombre) const;
  // Primer elemento, en orden de documento, el propio nodo incluido, cuyo nombre con prefijo es
  // `nombre` y, si `nombrePadre` no está en blanco, cuyo padre se llama así sin prefijo (ambos sin
  // distinguir mayúsculas) y cuyo texto no está en blanco. Un elemento que coincide con el texto en
  // blanco se salta con todo lo que tiene debajo y la búsqueda sigue tras él.
  Nodo Buscar(std::string_view nombre, std::string_view nombrePadre = {}) const;
  std::string BuscarTexto(std::string_view nombre, std::string_view nombrePadre = {}) const;
  // Todos los elementos por debajo (no el propio nodo) con ese nombre sin prefijo.
  std::vector<Nodo> Descendientes(std::string_view nombreBase) const;

  const xmlNode* Crudo() const { return n_; }
  bool operator==(const Nodo& o) const { return n_ == o.n_; }

private:
  const xmlNode* n_ = nullptr;
};

// Error de lectura en la forma en que se le enseña al usuario.
struct ErrorLectura {
  int codigo = 0;            // 0 si se leyó bien
  std::string razon;         // texto del error
  int linea = 0;             // línea del fichero (desde 1), 0 si no se sabe
  std::string textoFuente;   // la línea del fichero donde está el error
};

class DocumentoXml {
public:
  static DocumentoXml LeerTexto(std::string_view texto, const std::string& nombre = "respuesta.xml");
  // Un fichero que falta, vacío o mayor que el límite es un error de lectura, no una excepción.
  static DocumentoXml LeerFichero(const std::string& ruta);

  bool Valido() const { return doc_ != nullptr; }
  const ErrorLectura& Error() const { return error_; }
  Nodo Raiz() const;

  static constexpr std::size_t kTamanoMaximo = 512u * 1024u * 1024u;

private:
  struct Libera {
    void operator()(xmlDoc* d) const;
  };
  std::unique_ptr<xmlDoc, Libera> doc_;
  ErrorLectura error_;
};

// Igualdad sin distinguir mayúsculas (ASCII), la de los nombres de elemento.
bool IgualesSinCaso(std::string_view a, std::string_view b);
bool EnBlanco(std::string_view s);  // vacío o sólo espacios

}  // namespace xml
