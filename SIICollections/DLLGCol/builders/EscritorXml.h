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
  // Blancos de sangría (más deprisa que rellenar carácter a carácter en cada línea).
  void Sangria(int n) {
    static constexpr char kBlancos[] = "                                                                ";
    while (n > 0) {
      const int trozo = n < 64 ? n : 64;
      texto_.append(kBlancos, static_cast<size_t>(trozo));
      n -= trozo;
    }
  }
  // Línea tal cual (etiquetas y declaraciones fijas).
  void Linea(int sangria, std::string_view texto) {
    Sangria(sangria);
    texto_.append(texto);
    texto_.append("\r\n");
  }
  // "<etiqueta>" y "</etiqueta>" en líneas propias.
  void Abrir(int sangria, std::string_view etiqueta) {
    Sangria(sangria);
    texto_.push_back('<');
    texto_.append(etiqueta);
    texto_.append(">\r\n");
  }
  void Cerrar(int sangria, std::string_view etiqueta) {
    Sangria(sangria);
    texto_.append("</");
    texto_.append(etiqueta);
    texto_.append(">\r\n");
  }
  // Elemento hoja en una línea: "<etiqueta>valor</etiqueta>", con el valor escapado.
  void Hoja(int sangria, std::string_view etiqueta, std::string_view valor) {
    Sangria(sangria);
    texto_.push_back('<');
    texto_.append(etiqueta);
    texto_.push_back('>');
    AnadirEscapado(texto_, valor);
    texto_.append("</");
    texto_.append(etiqueta);
    texto_.append(">\r\n");
  }
  void Anadir(const EscritorXml& otro) { texto_.append(otro.texto_); }
  // Reserva el texto de una vez; un mensaje grande pide páginas grandes al sistema (menos fallos
  // de página al llenarlo).
  void Reservar(size_t bytes);
  bool Vacio() const { return texto_.empty(); }
  void Vaciar() { texto_.clear(); }
  const std::string& Texto() const { return texto_; }
  std::string Sacar() { return std::move(texto_); }

private:
  std::string texto_;
};

}  // namespace VxSIIGCol
