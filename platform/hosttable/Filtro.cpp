// Constructor de filtros y análisis de la forma de texto de las selecciones. El texto se parte en
// fichas (paréntesis, AND, OR, términos) reconociendo los nombres de campo del catálogo, y las
// fichas se leen con AND más fuerte que OR. Los valores nunca se interpretan como condiciones.
#include "hosttable/Filtro.h"

#include <algorithm>
#include <cctype>

#include "hosttable/Catalogo.h"
#include "hosttable/Errores.h"
#include "vb/VbError.h"

namespace hosttable {

// ---------------------------------------------------------------- constructor estructurado

namespace {

NodoPtr NodoTodo() {
  static const NodoPtr todo = std::make_shared<const Nodo>();
  return todo;
}

// Makes a leaf node: izq and der stay empty, and the condition is moved in whole.
NodoPtr NodoCondicion(Condicion c) {
  auto n = std::make_shared<Nodo>();
  n->tipo = Nodo::Tipo::Condicion;
  n->condicion = std::move(c);
  return n;
}

// Joins two subtrees without copying them. Nodes are const and shared, so one subtree can hang
// under several filters at once.
NodoPtr NodoBinario(Nodo::Tipo tipo, NodoPtr a, NodoPtr b) {
  auto n = std::make_shared<Nodo>();
  n->tipo = tipo;
  n->izq = std::move(a);
  n->der = std::move(b);
  return n;
}

}  // namespace

Filtro::Filtro() : raiz_(NodoTodo()) {}

// columna is left at -1, so the name is matched against the table only at translation. That is
// where a missing field raises 3265.
CampoFiltro Filtro::Campo(std::string nombre) {
  Condicion c;
  c.nombre = std::move(nombre);
  return CampoFiltro(std::move(c));
}

// porNumero makes the translation look the field up by number and subíndice instead of by name.
CampoFiltro Filtro::Campo(int16_t numero, int16_t sub) {
  Condicion c;
  c.porNumero = true;
  c.numero = numero;
  c.sub = sub;
  return CampoFiltro(std::move(c));
}

Filtro Filtro::TodosLosCamposContienen(const std::string& texto) {
  Condicion c;
  c.todos = true;
  c.op = Operador::Como;
  c.patron.trozos = {"", texto, ""};
  return Filtro(NodoCondicion(std::move(c)));
}

Filtro Filtro::Y(const Filtro& otro) const {
  if (raiz_->tipo == Nodo::Tipo::Todo) return otro;
  if (otro.raiz_->tipo == Nodo::Tipo::Todo) return *this;
  return Filtro(NodoBinario(Nodo::Tipo::Y, raiz_, otro.raiz_));
}

Filtro Filtro::O(const Filtro& otro) const {
  if (raiz_->tipo == Nodo::Tipo::Todo || otro.raiz_->tipo == Nodo::Tipo::Todo) return Filtro();
  return Filtro(NodoBinario(Nodo::Tipo::O, raiz_, otro.raiz_));
}

// base_ is copied, so one CampoFiltro can make any number of conditions. The value is kept exactly
// as given; no text in it is parsed.
Filtro CampoFiltro::Con(Operador op, const vb::Variant& valor) const {
  Condicion c = base_;
  c.op = op;
  c.valor = valor;
  return Filtro(NodoCondicion(std::move(c)));
}

Filtro CampoFiltro::Igual(const vb::Variant& v) const { return Con(Operador::Igual, v); }
Filtro CampoFiltro::Distinto(const vb::Variant& v) const { return Con(Operador::Distinto, v); }
Filtro CampoFiltro::Mayor(const vb::Variant& v) const { return Con(Operador::Mayor, v); }
Filtro CampoFiltro::Menor(const vb::Variant& v) const { return Con(Operador::Menor, v); }
Filtro CampoFiltro::MayorOIgual(const vb::Variant& v) const { return Con(Operador::MayorOIgual, v); }
Filtro CampoFiltro::MenorOIgual(const vb::Variant& v) const { return Con(Operador::MenorOIgual, v); }

// An empty head and an empty tail around the literal give wildcards on both sides.
Filtro CampoFiltro::Contiene(const std::string& texto) const {
  Condicion c = base_;
  c.op = Operador::Como;
  c.patron.trozos = {"", texto, ""};
  return Filtro(NodoCondicion(std::move(c)));
}

// {texto, ""} is the literal head followed by one wildcard and nothing after it.
Filtro CampoFiltro::EmpiezaPor(const std::string& texto) const {
  Condicion c = base_;
  c.op = Operador::Como;
  c.patron.trozos = {texto, ""};
  return Filtro(NodoCondicion(std::move(c)));
}

// Splits at each "*", so n stars give n+1 pieces, empty ones included. For example, "43*" gives
// {"43", ""} and "*A*" gives {"", "A", ""}. "" gives {""}, which has no wildcard and so compares
// for equality with a blank.
Patron PatronDeTexto(std::string_view texto) {
  Patron p;
  size_t ini = 0;
  while (true) {
    size_t k = texto.find('*', ini);
    if (k == std::string_view::npos) {
      p.trozos.emplace_back(texto.substr(ini));
      break;
    }
    p.trozos.emplace_back(texto.substr(ini, k - ini));
    ini = k + 1;
  }
  return p;
}

// ---------------------------------------------------------------- análisis de la forma de texto

namespace {

// termino is set only for Termino tokens; the other kinds carry nullptr.
struct Ficha {
  enum class Tipo { Abre, Cierra, Y, O, Termino } tipo;
  NodoPtr termino;
};

bool EsBlanco(char c) { return c == ' ' || c == '\t'; }
// Only ASCII letters are raised. Since field names are compared letter by letter against this
// result, a catalogue name matches only where its stored letters are already upper case.
char Mayuscula(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// ¿Empieza en i la palabra dada (mayúsculas ASCII), sin ir seguida de letra o cifra?
bool PalabraEn(std::string_view s, size_t i, std::string_view palabra) {
  // The bounds check comes first, so the loop below never reads past the text.
  if (i + palabra.size() > s.size()) return false;
  for (size_t k = 0; k < palabra.size(); ++k)
    if (Mayuscula(s[i + k]) != palabra[k]) return false;
  size_t f = i + palabra.size();
  // The word must end before a non-alphanumeric char, so "LIKEX" is not LIKE. The unsigned char
  // cast keeps isalnum defined for bytes above 127.
  return f == s.size() || !std::isalnum(static_cast<unsigned char>(s[f]));
}

// AND/OR como separador: la palabra seguida de blanco, "(" o el final.
bool SeparadorEn(std::string_view s, size_t i, size_t* largo) {
  // This is stricter than PalabraEn: only a blank, "(" or the end may follow the word. So "ORDEN"
  // or "AND-" are not separators. "OR" is tested after "AND", and largo tells the two apart.
  for (std::string_view p : {std::string_view("AND"), std::string_view("OR")}) {
    if (i + p.size() > s.size()) continue;
    bool igual = true;
    for (size_t k = 0; k < p.size() && igual; ++k) igual = Mayuscula(s[i + k]) == p[k];
    if (!igual) continue;
    size_t f = i + p.size();
    if (f == s.size() || EsBlanco(s[f]) || s[f] == '(') {
      *largo = p.size();
      return true;
    }
  }
  return false;
}

// Fin del valor que empieza en v: el primer blanco tras el que viene AND u OR, o el final.
size_t FinDeValor(std::string_view s, size_t v) {
  // Returns the first blank of the run before the separator, so blanks before AND/OR are not part
  // of the value. For example, in "N=B ANDRES OR X" the blank before "ANDRES" is followed by no
  // separator, so the value runs on to "B ANDRES".
  for (size_t j = v; j < s.size(); ++j) {
    if (!EsBlanco(s[j])) continue;
    size_t k = j;
    while (k < s.size() && EsBlanco(s[k])) ++k;
    size_t largo = 0;
    if (k < s.size() && SeparadorEn(s, k, &largo)) return j;
  }
  return s.size();
}

// Más niveles de paréntesis no tienen uso real y el motor de SQL no los admite (su pila se
// desborda hacia los 35 niveles alternando AND y OR).
constexpr int kMaximaProfundidad = 24;

// Quotes the whole selection with the reason. Being noreturn, it can stand where a function would
// otherwise need a return.
[[noreturn]] void ErrorSintaxis(std::string_view texto, std::string_view motivo) {
  vb::Raise(errSintaxisSeleccion,
            "Error de sintaxis en la selección «" + std::string(texto) + "»: " + std::string(motivo), kOrigen);
}

// Operador en i (tras blancos); avanza i. false si no hay operador.
bool LeerOperador(std::string_view s, size_t& i, Operador& op, bool& contiene) {
  // Two-character operators are tried before one-character ones, so ">=" is never read as ">" with
  // a value starting "=". i moves only when an operator is found, and false at the end of the text
  // leaves it unchanged.
  size_t k = i;
  while (k < s.size() && EsBlanco(s[k])) ++k;
  if (k >= s.size()) return false;
  contiene = false;
  auto dos = s.substr(k, 2);
  if (dos == ">=") op = Operador::MayorOIgual, k += 2;
  else if (dos == "<=") op = Operador::MenorOIgual, k += 2;
  else if (dos == "<>") op = Operador::Distinto, k += 2;
  else if (s[k] == '=') op = Operador::Igual, k += 1;
  else if (s[k] == '>') op = Operador::Mayor, k += 1;
  else if (s[k] == '<') op = Operador::Menor, k += 1;
  else if (s[k] == '*') op = Operador::Como, contiene = true, k += 1;
  else if (PalabraEn(s, k, "LIKE")) op = Operador::Como, k += 4;
  else return false;
  i = k;
  return true;
}

// Works in two passes: Fichas turns the whole text into fichas_, then a recursive descent reads
// them through the cursor k_. It holds references to the text and the table, so it is built and
// used within one call.
class Analizador {
public:
  Analizador(std::string_view texto, const Disposicion& tabla) : s_(texto), tabla_(tabla) {}

  // Blank text gives no tokens and selects every record. Tokens left after a complete expression,
  // such as an extra ")", raise 3075.
  NodoPtr Analizar() {
    Fichas();
    if (fichas_.empty()) return NodoTodo();
    k_ = 0;
    NodoPtr r = Expresion();
    if (k_ != fichas_.size()) ErrorSintaxis(s_, "sobra texto tras la expresión");
    return r;
  }

private:
  // trasTermino decides what may follow. After a term or ")", only ")" or AND/OR may come.
  // Anywhere else, "(" opens a group and any other text starts a term. profundidad caps nesting at
  // 24 and tells Termino how many trailing ")" of a value may close groups.
  void Fichas() {
    size_t i = 0;
    int profundidad = 0;
    while (true) {
      while (i < s_.size() && EsBlanco(s_[i])) ++i;
      if (i >= s_.size()) break;
      bool trasTermino = !fichas_.empty() && (fichas_.back().tipo == Ficha::Tipo::Termino ||
                                              fichas_.back().tipo == Ficha::Tipo::Cierra);
      char c = s_[i];
      // A "(" straight after a term is not a group: it falls through to the separator check and
      // raises "se esperaba AND u OR".
      if (c == '(' && !trasTermino) {
        fichas_.push_back({Ficha::Tipo::Abre, nullptr});
        if (++profundidad > kMaximaProfundidad)
          ErrorSintaxis(s_, "demasiados paréntesis anidados (más de " + std::to_string(kMaximaProfundidad) + ")");
        ++i;
        continue;
      }
      if (c == ')') {
        fichas_.push_back({Ficha::Tipo::Cierra, nullptr});
        // Can go below zero. The unmatched Cierra token then makes Analizar report leftover text.
        --profundidad;
        ++i;
        continue;
      }
      if (trasTermino) {
        size_t largo = 0;
        if (!SeparadorEn(s_, i, &largo)) ErrorSintaxis(s_, "se esperaba AND u OR");
        // A length of 3 can only be AND, and 2 only OR.
        fichas_.push_back({largo == 3 ? Ficha::Tipo::Y : Ficha::Tipo::O, nullptr});
        i += largo;
        continue;
      }
      // Termino returns the position after the value, and may itself push the Cierra tokens that
      // the value's trailing ")" stand for.
      i = Termino(i, profundidad);
    }
  }

  // Lee un término desde i; devuelve la posición tras su valor.
  size_t Termino(size_t i, int& profundidad) {
    // A term begins in one of three ways: "*+" for all fields, a digit for a field number, or a
    // catalogue name. Each is followed by an operator and a value.
    Condicion cond;
    bool contiene = false;
    // Here LIKE is required and no other operator is allowed. The value read after it becomes a
    // "contains" pattern over all columns.
    if (s_.substr(i, 2) == "*+") {
      size_t k = i + 2;
      while (k < s_.size() && EsBlanco(s_[k])) ++k;
      if (!PalabraEn(s_, k, "LIKE")) ErrorSintaxis(s_, "se esperaba LIKE tras «*+»");
      i = k + 4;
      cond.todos = true;
      cond.op = Operador::Como;
    } else if (std::isdigit(static_cast<unsigned char>(s_[i]))) {
      size_t k = i;
      int numero = 0;
      while (k < s_.size() && std::isdigit(static_cast<unsigned char>(s_[k])) && numero < 10000)
        numero = numero * 10 + (s_[k++] - '0');
      if (!LeerOperador(s_, k, cond.op, contiene)) ErrorSintaxis(s_, "falta el operador tras el campo");
      cond.porNumero = true;
      cond.numero = static_cast<int16_t>(numero);
      // Only subíndice 0 can be reached from text. Setting columna here lets the translation skip
      // a second lookup.
      const CampoTabla* campo = tabla_.Campo(cond.numero, 0);
      if (!campo)
        vb::Raise(errCampoInexistente,
                  "La tabla " + tabla_.nombre + " no tiene el campo " + std::to_string(numero) + " (selección «" +
                      std::string(s_) + "»)",
                  kOrigen);
      cond.columna = campo->columna;
      i = k;
    } else {
      // Names are tried in the order NombresPorLongitud gives them. A name that matches but has no
      // operator after it is skipped, so that another name can match. For example, with fields
      // "IMPORTE" and "IMPORTE IVA", the text "IMPORTE IVA>0" leaves "IMPORTE" followed by "I",
      // not an operator. sinOperador keeps that case so the error says the operator is missing,
      // not that the field is.
      bool hallado = false;
      bool sinOperador = false;
      for (const auto& [nombre, columna] : tabla_.NombresPorLongitud()) {
        if (i + nombre.size() > s_.size()) continue;
        bool igual = true;
        for (size_t k = 0; k < nombre.size() && igual; ++k) igual = Mayuscula(s_[i + k]) == nombre[k];
        if (!igual) continue;
        size_t k = i + nombre.size();
        if (!LeerOperador(s_, k, cond.op, contiene)) {
          sinOperador = true;
          continue;
        }
        // The condition takes the catalogue's spelling of the name, not the case the text was
        // typed in.
        cond.nombre = tabla_.campos[columna].nombre;
        cond.columna = columna;
        i = k;
        hallado = true;
        break;
      }
      if (!hallado && sinOperador) ErrorSintaxis(s_, "falta el operador tras el campo");
      // No name matched, so 3265 quotes the text from here to the end of the value as the unknown
      // field.
      if (!hallado) {
        size_t fin = FinDeValor(s_, i);
        vb::Raise(errCampoInexistente,
                  "La tabla " + tabla_.nombre + " no tiene el campo de «" + std::string(s_.substr(i, fin - i)) +
                      "» (selección «" + std::string(s_) + "»)",
                  kOrigen);
      }
    }
    // Valor: hasta el siguiente AND/OR; los ")" finales que sobran cierran grupos.
    size_t fin = FinDeValor(s_, i);
    // The value is copied so that blanks and closing parentheses can be trimmed without touching
    // the text.
    std::string valor(s_.substr(i, fin - i));
    auto recortarDerecha = [&] {
      while (!valor.empty() && EsBlanco(valor.back())) valor.pop_back();
    };
    recortarDerecha();
    int cierres = 0;
    // Los paréntesis del valor se cuentan una vez (contarlos a cada cierre era cuadrático).
    auto sobrantes = std::count(valor.begin(), valor.end(), ')') - std::count(valor.begin(), valor.end(), '(');
    // A ")" is stripped only while a group is open and the value has more ")" than "(". For
    // example, "(A=f(x))" gives the value "f(x))", with 1 left over: one ")" becomes a Cierra and
    // the value is "f(x)". With "(A=f(x)" nothing is stripped, and Primario raises "falta «)»".
    while (profundidad > 0 && !valor.empty() && valor.back() == ')' && sobrantes > 0) {
      valor.pop_back();
      recortarDerecha();
      ++cierres;
      --profundidad;
      --sobrantes;
    }
    // Blanks between the operator and the value are dropped, so "A= 5" compares with "5".
    size_t a = 0;
    while (a < valor.size() && EsBlanco(valor[a])) ++a;
    valor.erase(0, a);
    // The all-fields form and the "*" operator wrap the value in wildcards. LIKE uses the value's
    // own stars. Every other operator leaves patron empty. valor keeps the text in every case.
    if (cond.todos) cond.patron = PatronDeTexto("*" + valor + "*");
    else if (contiene) cond.patron = PatronDeTexto("*" + valor + "*");
    else if (cond.op == Operador::Como) cond.patron = PatronDeTexto(valor);
    cond.valor = vb::Variant(valor);
    // The Cierra tokens come after the term, so the groups close after it in the same order as in
    // the text.
    fichas_.push_back({Ficha::Tipo::Termino, NodoCondicion(std::move(cond))});
    for (int n = 0; n < cierres; ++n) fichas_.push_back({Ficha::Tipo::Cierra, nullptr});
    // Returns the end of the untrimmed value, so the stripped ")" are not read a second time.
    return fin;
  }

  // False past the last token, so the callers need no bounds check of their own.
  bool Es(Ficha::Tipo t) const { return k_ < fichas_.size() && fichas_[k_].tipo == t; }

  // OR has the lowest precedence and chains to the left. "A OR B OR C" becomes O(O(A,B),C), a tree
  // as deep as the chain is long.
  NodoPtr Expresion() {
    NodoPtr a = Conjuncion();
    while (Es(Ficha::Tipo::O)) {
      ++k_;
      a = NodoBinario(Nodo::Tipo::O, a, Conjuncion());
    }
    return a;
  }

  // AND binds tighter than OR. "A OR B AND C" reaches here as B AND C, giving O(A, Y(B,C)).
  NodoPtr Conjuncion() {
    NodoPtr a = Primario();
    while (Es(Ficha::Tipo::Y)) {
      ++k_;
      a = NodoBinario(Nodo::Tipo::Y, a, Primario());
    }
    return a;
  }

  // The recursion depth is bounded because Fichas has already refused more than 24 open groups.
  // The message differs by whether tokens remain or the text ended early.
  NodoPtr Primario() {
    if (Es(Ficha::Tipo::Abre)) {
      ++k_;
      NodoPtr e = Expresion();
      if (!Es(Ficha::Tipo::Cierra)) ErrorSintaxis(s_, "falta «)»");
      ++k_;
      return e;
    }
    if (Es(Ficha::Tipo::Termino)) return fichas_[k_++].termino;
    ErrorSintaxis(s_, k_ < fichas_.size() ? "se esperaba una condición" : "la expresión termina antes de tiempo");
  }

  // s_ and tabla_ refer to the caller's text and table, and are valid only during
  // AnalizarSeleccion.
  std::string_view s_;
  const Disposicion& tabla_;
  std::vector<Ficha> fichas_;
  // k_ is the index of the next token to read. It equals fichas_.size() when every token has been
  // read.
  size_t k_ = 0;
};

}  // namespace

// Each call builds a new analyzer, so nothing carries over between selections.
NodoPtr AnalizarSeleccion(std::string_view texto, const Disposicion& tabla) {
  return Analizador(texto, tabla).Analizar();
}

}  // namespace hosttable
