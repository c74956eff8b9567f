// Escritor del texto de un mensaje: una línea por elemento, sangrada con blancos y terminada en
// CR LF. Los valores se escapan (&, <, >) al escribirlos, así que un nombre con "&" nunca deja el
// mensaje mal formado; un texto ya limpio (LimpiarTexto) sale igual. En memoria guarda el texto
// entero; sobre un fichero vuelca cada 256 KiB, así que un mensaje grande nunca está entero en memoria.
#pragma once
#include <string>
#include <string_view>

namespace rutas {
class FicheroAtomico;
}

namespace VxSIIGCol {

// Añade "valor" a "destino" con &, < y > escapados.
void AnadirEscapado(std::string& destino, std::string_view valor);

class EscritorXml {
public:
  EscritorXml() = default;
  // Vuelca en "salida" por trozos; lo último sale con Volcar. Un fallo de escritura lo informa
  // quien confirma el fichero.
  explicit EscritorXml(rutas::FicheroAtomico& salida);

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
    Vigilar();
  }
  // "<etiqueta>" y "</etiqueta>" en líneas propias.
  void Abrir(int sangria, std::string_view etiqueta) {
    Sangria(sangria);
    texto_.push_back('<');
    texto_.append(etiqueta);
    texto_.append(">\r\n");
    Vigilar();
  }
  void Cerrar(int sangria, std::string_view etiqueta) {
    Sangria(sangria);
    texto_.append("</");
    texto_.append(etiqueta);
    texto_.append(">\r\n");
    Vigilar();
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
    Vigilar();
  }
  void Anadir(const EscritorXml& otro) {
    texto_.append(otro.texto_);
    Vigilar();
  }
  // Reserva el texto de una vez; un mensaje grande pide páginas grandes al sistema (menos fallos
  // de página al llenarlo).
  void Reservar(size_t bytes);
  // Nada escrito aún (tampoco en la salida).
  bool Vacio() const { return volcados_ == 0 && texto_.empty(); }
  void Vaciar() { texto_.clear(); }
  const std::string& Texto() const { return texto_; }
  std::string Sacar() { return std::move(texto_); }
  // Escribe en la salida lo que queda en memoria (sin salida, nada).
  void Volcar();

private:
  static constexpr size_t kTrozo = size_t{256} << 10;
  void Vigilar() {
    if (salida_ && texto_.size() >= kTrozo) Volcar();
  }
  std::string texto_;
  rutas::FicheroAtomico* salida_ = nullptr;
  size_t volcados_ = 0;  // bytes ya escritos en la salida
};

}  // namespace VxSIIGCol
