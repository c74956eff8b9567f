// Paso de HTML a texto plano: un recorrido carácter a carácter con el estado de una conversión
// (dentro del cuerpo, de un guion o de un comentario, último blanco, último salto...). Se usa para
// la alternativa de texto de los correos de informe.
#include "common/HtmlATexto.h"

#include <array>
#include <string_view>

#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

constexpr long kColumnaCorte = 75;         // una línea se corta tras el primer blanco en esta columna
constexpr long kLimiteFilaCompacta = 65;   // una fila con menos caracteres va en una sola línea
constexpr long kCuentaFilaLarga = 66;      // un párrafo o salto dentro de una celda
const char* const kSalto = "\r\n";
const char* const kVineta = "\xE2\x80\xA2";  // código 149 de Windows-1252

// Entidades con nombre de los códigos 160 a 255 (Latin-1), en minúsculas y en orden de código.
constexpr std::array<std::string_view, 96> kEntidadesLatin1 = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "agrave",
    "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",
    "igrave", "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",
    "times",  "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// Nombre de etiqueta (ya en mayúsculas) igual al buscado o seguido de un blanco (con atributos).
bool EsEtiqueta(const std::string& nombre, std::string_view buscado) {
  if (nombre == buscado) return true;
  return nombre.size() > buscado.size() && nombre.compare(0, buscado.size(), buscado) == 0 &&
         nombre[buscado.size()] == ' ';
}

bool EmpiezaPor(const std::string& nombre, std::string_view prefijo) {
  return nombre.compare(0, prefijo.size(), prefijo) == 0;
}

class Conversor {
public:
  explicit Conversor(const std::string& html) : s_(vb::APuntos(html)), n_(s_.size()) {}

  std::string Convertir() {
    size_t i = 0;
    while (i < n_) {
      const bool seguir = (s_[i] == U'<' && !inComment_) ? Etiqueta(i) : Caracter(i);
      vb::DoEvents();  // la ventana sigue respondiendo en un texto largo
      if (!seguir) break;
    }
    return out_;
  }

private:
  // Lee la etiqueta que empieza en el "<" de la posición i: su texto y la posición siguiente.
  // Devuelve false si el texto se acaba antes. La lectura para en cuanto lo leído es "!--".
  bool LeerEtiqueta(size_t i, std::u32string& texto, size_t& siguiente, bool& cerrada) const {
    texto.clear();
    cerrada = false;
    size_t j = i + 1;
    for (;;) {
      if (j >= n_) return false;
      if (s_[j] == U'>') {
        cerrada = true;
        siguiente = j + 1;
        return true;
      }
      texto.push_back(s_[j]);
      ++j;
      if (texto == U"!--") {
        siguiente = j;
        return true;
      }
    }
  }

  static std::string NombreDe(const std::u32string& texto) { return vb::UCase(vb::Trim(vb::DePuntos(texto))); }

  bool Etiqueta(size_t& i) {
    std::u32string texto;
    size_t siguiente = 0;
    bool cerrada = false;
    if (!LeerEtiqueta(i, texto, siguiente, cerrada)) return false;
    if (cerrada && siguiente < n_ && s_[siguiente] < 32) lastSpace_ = true;
    const std::string nombre = NombreDe(texto);
    // Una etiqueta seguida de un carácter o ninguno acaba la conversión.
    if (n_ - siguiente <= 1) return false;
    // Blancos tras la etiqueta: entre dos etiquetas no dan nada; ante texto, uno como mucho.
    if (s_[siguiente] <= 32) {
      size_t k = siguiente;
      while (k < n_ && s_[k] <= 32) ++k;
      if (k >= n_) return false;
      if (s_[k] == U'<') lastSpace_ = true;
      else lastSpace_ = s_[k - 1] < 32;
    }
    i = siguiente;
    if (!nombre.empty() && nombre[0] == '/') {
      Cierre(nombre);
      return true;
    }
    return Apertura(nombre, i);
  }

  void Cierre(const std::string& nombre) {
    const std::string sinBlancos = QuitarEspacios(nombre);
    if (vb::Left(sinBlancos, 7) == "/SCRIPT") inScript_ = false;
    if (!textStarted_) return;
    const std::string tres = vb::Left(sinBlancos, 3);
    if (tres == "/OL") {
      inOrderedList_ = false;
      numeroElemento_ = 0;
      LineaEnBlanco();
    } else if (tres == "/UL") {
      LineaEnBlanco();
    }
  }

  bool Apertura(const std::string& nombre, size_t& i) {
    if (EmpiezaPor(nombre, "TITLE")) {
      // El título se escribe tal cual, aunque aún no haya empezado el cuerpo.
      size_t k = i;
      while (k < n_ && s_[k] != U'<') ++k;
      out_ += vb::DePuntos(s_.substr(i, k - i));
      if (!inComment_ && !inScript_) out_ += "\r\n\r\n";
      columna_ = 0;
      lastParagraph_ = true;
      i = k;
    } else if (EmpiezaPor(nombre, "BODY")) {
      if (!inScript_) inBody_ = true;
    } else if (EsEtiqueta(nombre, "P")) {
      if (!inScript_ && textStarted_ && !lastParagraph_ && !inComment_) LineaEnBlanco();
    } else if (EsEtiqueta(nombre, "TR")) {
      if (!inScript_) {
        if (!MedirFila(i)) return false;
        out_ += kSalto;
        columna_ = 0;
        lastNewLine_ = true;
        cellSeen_ = false;
      }
    } else if (EsEtiqueta(nombre, "TD") || EsEtiqueta(nombre, "TH")) {
      if (!compactRow_) {
        out_ += kSalto;  // la columna no se pone a cero
        lastNewLine_ = true;
      } else {
        if (cellSeen_) out_ += "   ";
        cellSeen_ = true;
      }
    } else if (nombre == "BR" || EmpiezaPor(nombre, "TABLE")) {
      if (textStarted_ && !lastNewLine_) {
        out_ += kSalto;
        columna_ = 0;
        lastNewLine_ = true;
      }
    } else if (EsEtiqueta(nombre, "OPTION")) {
      out_ += "\r\n\t";
      columna_ = 0;
    } else if (EsEtiqueta(nombre, "SCRIPT")) {
      inScript_ = true;
    } else if (EmpiezaPor(nombre, "!--")) {
      if (inBody_) inComment_ = true;
    } else if (EsEtiqueta(nombre, "OL")) {
      inOrderedList_ = true;
      out_ += "\r\n\r\n";
      columna_ = 0;
    } else if (EsEtiqueta(nombre, "UL")) {
      out_ += "\r\n\r\n";
      columna_ = 0;
    } else if (EsEtiqueta(nombre, "LI")) {
      out_ += kSalto;
      columna_ = 0;
      if (inOrderedList_) {
        ++numeroElemento_;
        out_ += std::to_string(numeroElemento_) + ". ";
      } else {
        out_ += kVineta;
        out_ += ' ';
      }
      columna_ += 2;
    }
    return true;
  }

  // Mide la fila que empieza tras un "TR" sin consumir nada: fija compactRow_. Devuelve false si
  // el texto se acaba antes del final de la fila.
  bool MedirFila(size_t desde) {
    size_t k = desde;
    long cuenta = 0;
    bool enScript = inScript_;
    bool enCelda = false;
    std::u32string texto;
    for (;;) {
      if (k >= n_) return false;
      if (s_[k] != U'<') {
        if (enCelda && !enScript) ++cuenta;
        ++k;
        continue;
      }
      size_t siguiente = 0;
      bool cerrada = false;
      if (!LeerEtiqueta(k, texto, siguiente, cerrada)) return false;
      k = siguiente;
      const std::string nombre = NombreDe(texto);
      const std::string sinBlancos = QuitarEspacios(nombre);
      if (vb::Left(sinBlancos, 7) == "/SCRIPT") {
        enScript = false;
        continue;
      }
      if (EsEtiqueta(nombre, "SCRIPT")) enScript = true;
      if (enScript) continue;
      if (sinBlancos == "/TR" || sinBlancos == "/TABLE") {
        compactRow_ = cuenta < kLimiteFilaCompacta;
        return true;
      }
      if (EmpiezaPor(nombre, "TABLE")) {  // tabla anidada: nunca compacta
        compactRow_ = false;
        return true;
      }
      if (!enCelda) {
        if (EsEtiqueta(nombre, "TD") || EsEtiqueta(nombre, "TH")) enCelda = true;
        continue;
      }
      // Una celda de cabecera acaba en "/TH" igual que una normal en "/TD".
      if (sinBlancos == "/TD" || sinBlancos == "/TH") enCelda = false;
      else if (EsEtiqueta(nombre, "P") || EsEtiqueta(nombre, "BR")) cuenta = kCuentaFilaLarga;
    }
  }

  bool Caracter(size_t& i) {
    const char32_t c = s_[i];
    if (!inBody_) {  // antes del cuerpo sólo cuenta el título
      ++i;
      return true;
    }
    if (c == U' ') {
      if (!lastSpace_) Blanco();
      ++i;
      return true;
    }
    if (c == U'-') {
      if (!textStarted_) {
        ++i;
        return true;
      }
      if (inComment_) return FinComentario(i);
      Texto("-");
      ++i;
      return true;
    }
    if (c == U'&') {
      size_t fin = 0;
      for (size_t k = i + 1; k <= i + 7 && k < n_; ++k) {
        if (s_[k] == U'&') break;
        if (s_[k] == U';') {
          fin = k;
          break;
        }
      }
      if (fin != 0) {
        Texto(ReemplazarEntidadesHTML(vb::DePuntos(s_.substr(i + 1, fin - i - 1))));
        i = fin + 1;
      } else {
        Texto("&");
        ++i;
      }
      return true;
    }
    if (c == U'<') {  // sólo llega aquí dentro de un comentario
      ++i;
      return true;
    }
    textStarted_ = true;
    if (c > 31) {
      std::string t;
      vb::AnadirUtf8(t, c);
      Texto(t);
    } else if (c < 31 && !lastSpace_) {
      Blanco();  // saltos y tabuladores cuentan como un blanco
    }
    ++i;
    return true;
  }

  // Dentro de un comentario, desde un "-": busca el ">" que, sin blancos, cierra con "-->".
  bool FinComentario(size_t& i) {
    std::u32string reunido;
    for (size_t k = i; k < n_; ++k) {
      if (s_[k] != U' ') reunido.push_back(s_[k]);
      if (s_[k] == U'>' && reunido.size() >= 3 && reunido.compare(reunido.size() - 3, 3, U"-->") == 0) {
        inComment_ = false;
        i = k + 1;
        return true;
      }
    }
    return false;
  }

  bool Oculto() const { return inComment_ || inScript_; }

  void Texto(const std::string& t) {
    if (!Oculto()) {
      out_ += t;
      columna_ += vb::Len(t);
    }
    lastSpace_ = lastNewLine_ = lastParagraph_ = false;
  }

  void Blanco() {
    if (!Oculto()) {
      out_ += ' ';
      if (++columna_ >= kColumnaCorte) {
        out_ += kSalto;
        columna_ = 0;
      }
    }
    lastSpace_ = true;
  }

  void LineaEnBlanco() {
    if (lastParagraph_) return;
    out_ += "\r\n\r\n";
    columna_ = 0;
    lastParagraph_ = true;
  }

  const std::u32string s_;
  const size_t n_;
  std::string out_;
  long columna_ = 0;
  long numeroElemento_ = 0;
  bool inBody_ = false;
  bool inScript_ = false;
  bool inComment_ = false;
  bool textStarted_ = false;   // ya se vio un carácter visible o de espacio en el cuerpo
  bool lastSpace_ = false;     // la salida acaba en un blanco juntado
  bool lastNewLine_ = false;
  bool lastParagraph_ = false; // la salida acaba en una línea en blanco
  bool inOrderedList_ = false;
  bool compactRow_ = false;    // la fila actual cabe en una línea
  bool cellSeen_ = false;      // ya se escribió una celda de la fila compacta
};

}  // namespace

std::string HTMLaTexto(const std::string& html) { return Conversor(html).Convertir(); }

std::string ReemplazarEntidadesHTML(const std::string& nombre) {
  std::string clave = vb::LCase(nombre);
  if (!clave.empty() && clave[0] == '#') clave.erase(0, 1);
  if (auto numero = vb::TextoANumeroEs(clave)) {
    const double codigo = vb::Round(*numero, 0);
    if (codigo < 0 || codigo > 255) vb::Raise(vb::errLlamadaNoValida);
    return vb::Chr(static_cast<int>(codigo));
  }
  if (clave == "quot") return "\"";
  if (clave == "amp") return "&";
  if (clave == "lt") return "<";
  if (clave == "gt") return ">";
  for (size_t k = 0; k < kEntidadesLatin1.size(); ++k) {
    if (kEntidadesLatin1[k] != clave) continue;
    int codigo = 160 + static_cast<int>(k);
    // Las letras con las dos formas: el nombre escrito en minúsculas da la minúscula.
    const bool letraDoble = codigo >= 192 && codigo <= 222 && codigo != 215;
    if (letraDoble && CadenasIguales(nombre, vb::LCase(nombre))) codigo += 32;
    return vb::Chr(codigo);
  }
  return {};
}

bool CadenasIguales(const std::string& a, const std::string& b) { return a == b; }

std::string QuitarEspacios(const std::string& texto) {
  std::string r;
  r.reserve(texto.size());
  for (char c : texto)
    if (c != ' ') r.push_back(c);
  return r;
}
