// Acumulador del texto de un mensaje: una línea por elemento, sangrada con blancos y terminada en
// CR LF. Los valores se escapan (&, <, >) al escribirlos, así que un nombre con "&" nunca deja el
// mensaje mal formado; un texto ya limpio (LimpiarTexto) sale igual.
#pragma once
#include <string>
#include <string_view>

namespace VxSIIGCol {

// Añade "valor" a "destino" con &, < y > escapados.
void AnadirEscapado(std::string& destino, std::string_view valor);

class EscritorXml {
public:
  // Línea tal cual (etiquetas y declaraciones fijas).
  void Linea(int sangria, std::string_view texto) {
    texto_.append(static_cast<size_t>(sangria), ' ');
    texto_.append(texto);
    texto_.append("\r\n");
  }
  // "<etiqueta>" y "</etiqueta>" en líneas propias.
  void Abrir(int sangria, std::string_view etiqueta) {
    texto_.append(static_cast<size_t>(sangria), ' ');
    texto_.push_back('<');
    texto_.append(etiqueta);
    texto_.append(">\r\n");
  }
  void Cerrar(int sangria, std::string_view etiqueta) {
    texto_.append(static_cast<size_t>(sangria), ' ');
    texto_.append("</");
    texto_.append(etiqueta);
    texto_.append(">\r\n");
  }
  // Elemento hoja en una línea: "<etiqueta>valor</etiqueta>", con el valor escapado.
  void Hoja(int sangria, std::string_view etiqueta, std::string_view valor) {
    texto_.append(static_cast<size_t>(sangria), ' ');
    texto_.push_back('<');
    texto_.append(etiqueta);
    texto_.push_back('>');
    AnadirEscapado(texto_, valor);
    texto_.append("</");
    texto_.append(etiqueta);
    texto_.append(">\r\n");
  }
  void Anadir(const EscritorXml& otro) { texto_.append(otro.texto_); }
  void Reservar(size_t bytes) { texto_.reserve(bytes); }
  bool Vacio() const { return texto_.empty(); }
  void Vaciar() { texto_.clear(); }
  const std::string& Texto() const { return texto_; }
  std::string Sacar() { return std::move(texto_); }

private:
  std::string texto_;
};

}  // namespace VxSIIGCol
