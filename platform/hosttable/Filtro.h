// Selecciones de HostTable: el árbol de condiciones, el constructor estructurado (Filtro) para los
// valores que vienen de fuera y el análisis de la forma de texto del anfitrión.
//
// Forma de texto (para expresiones fijas del programa): nombre de campo (cualquier mayúscula,
// blancos y signos incluidos) o número de campo, operador (=, >=, <=, <>, >, <, LIKE, o "*" que
// significa "contiene") y el valor sin comillas hasta el siguiente " AND "/" OR " (cualquier
// mayúscula) o el final; paréntesis para agrupar. "*+ like texto" busca el texto en todos los
// campos. En LIKE, "*" es comodín ("43*" empieza por, "*A*" contiene). Un valor vacío sólo casa
// con campos en blanco.
//
// Los valores de fuera (datos del libro, respuestas de la agencia, la rejilla, lo que teclea el
// usuario) van siempre por Filtro: su valor se toma literalmente, así que un número de factura
// que lleve " AND " o "*" sólo selecciona esa factura.
//   tabla.SetFilter(Filtro::Campo("FACTURA No.").Igual(numero).Y(Filtro::Campo("N.I.F.").Igual(nif)));
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vb/Variant.h"

namespace hosttable {

class Disposicion;

enum class Operador { Igual, Distinto, Mayor, Menor, MayorOIgual, MenorOIgual, Como };

// Patrón de LIKE: trozos literales con un comodín entre cada dos (sin comodines: igualdad).
struct Patron {
  std::vector<std::string> trozos;
};

struct Condicion {
  // El campo: por nombre, por número y subíndice, o todos los campos.
  std::string nombre;
  int16_t numero = 0;
  int16_t sub = 0;
  bool porNumero = false;
  bool todos = false;
  int columna = -1;  // resuelta contra la tabla
  // La condición se comprueba en cada registro pero no guía la búsqueda por su índice (otra de la
  // selección, más estrecha, lo hace).
  bool sinIndice = false;
  Operador op = Operador::Igual;
  vb::Variant valor;  // para las comparaciones
  Patron patron;      // para Como
};

struct Nodo {
  enum class Tipo { Todo, Condicion, Y, O };
  Tipo tipo = Tipo::Todo;
  Condicion condicion;
  std::shared_ptr<const Nodo> izq, der;
};
using NodoPtr = std::shared_ptr<const Nodo>;

class CampoFiltro;

class Filtro {
public:
  Filtro();  // todos los registros
  static CampoFiltro Campo(std::string nombre);
  static CampoFiltro Campo(int16_t numero, int16_t sub = 0);
  // Registros que llevan el texto (literal) en algún campo.
  static Filtro TodosLosCamposContienen(const std::string& texto);

  Filtro Y(const Filtro& otro) const;
  Filtro O(const Filtro& otro) const;
  const NodoPtr& Raiz() const { return raiz_; }

private:
  friend class CampoFiltro;
  explicit Filtro(NodoPtr raiz) : raiz_(std::move(raiz)) {}
  NodoPtr raiz_;
};

class CampoFiltro {
public:
  // La condición que se haga con el campo no busca por su índice: para campos que comparten
  // muchas líneas (un número o un ID en blanco) cuando otra condición de la selección es más
  // estrecha, que el planificador de SQLite no tome el índice ancho y recorra medio libro.
  CampoFiltro SinIndice() const {
    CampoFiltro r = *this;
    r.base_.sinIndice = true;
    return r;
  }
  Filtro Igual(const vb::Variant& valor) const;
  Filtro Distinto(const vb::Variant& valor) const;
  Filtro Mayor(const vb::Variant& valor) const;
  Filtro Menor(const vb::Variant& valor) const;
  Filtro MayorOIgual(const vb::Variant& valor) const;
  Filtro MenorOIgual(const vb::Variant& valor) const;
  Filtro Contiene(const std::string& texto) const;    // literal
  Filtro EmpiezaPor(const std::string& texto) const;  // literal

private:
  friend class Filtro;
  explicit CampoFiltro(Condicion base) : base_(std::move(base)) {}
  Filtro Con(Operador op, const vb::Variant& valor) const;
  Condicion base_;
};

// Analiza la forma de texto con los nombres de la tabla. Errores: 3075 (sintaxis), 3265 (campo).
NodoPtr AnalizarSeleccion(std::string_view texto, const Disposicion& tabla);
// Patrón de la forma de texto: "*" es comodín.
Patron PatronDeTexto(std::string_view texto);

}  // namespace hosttable
