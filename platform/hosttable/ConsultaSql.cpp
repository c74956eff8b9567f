// Selección y orden a SQL. Textos: clave plegada; fechas: día; números: valor. Un valor en blanco o
// que no se lee como fecha o número según el campo se compara como texto con lo que Field devuelve.
#include "hosttable/ConsultaSql.h"

#include <vector>

#include "hosttable/Errores.h"
#include "hosttable/Sqlite.h"
#include "vb/VbError.h"

namespace hosttable {

namespace {

const char* SqlOperador(Operador op) {
  switch (op) {
    case Operador::Igual: return " = ";
    case Operador::Distinto: return " <> ";
    case Operador::Mayor: return " > ";
    case Operador::Menor: return " < ";
    case Operador::MayorOIgual: return " >= ";
    case Operador::MenorOIgual: return " <= ";
    case Operador::Como: break;
  }
  return " = ";
}

std::string Tipo(const Disposicion& d) { return std::to_string(static_cast<int>(d.tipo)); }

std::string ExpresionTexto(const CampoTabla& c, const Disposicion& d) {
  std::string col = Disposicion::NombreColumna(c);
  if (c.clase == ClaseCampo::Texto) return "vxt(" + col + ")";
  return "vxl(" + col + ", " + Tipo(d) + ", " + std::to_string(c.columna) + ")";
}

int ResolverColumna(const Condicion& c, const Disposicion& d) {
  if (c.columna >= 0) return c.columna;
  const CampoTabla* campo = c.porNumero ? d.Campo(c.numero, c.sub) : d.CampoPorNombre(c.nombre);
  if (!campo) {
    std::string cual = c.porNumero ? std::to_string(c.numero) + (c.sub ? "." + std::to_string(c.sub) : "")
                                   : "«" + c.nombre + "»";
    vb::Raise(errCampoInexistente, "La tabla " + d.nombre + " no tiene el campo " + cual, kOrigen);
  }
  return campo->columna;
}

Celda Texto(std::string t) {
  Celda c;
  c.tipo = Celda::Tipo::Texto;
  c.texto = std::move(t);
  return c;
}

void Traducir(const Nodo& n, const Disposicion& d, ConsultaSql& q);

// Los operandos de una racha del mismo operador, en orden y sin recursión (una cadena de miles de
// OR hecha con el constructor o con el texto es un árbol tan hondo como largo).
std::vector<const Nodo*> Operandos(const Nodo& n) {
  std::vector<const Nodo*> r, pila{&n};
  while (!pila.empty()) {
    const Nodo* x = pila.back();
    pila.pop_back();
    if (x->tipo == n.tipo) {
      pila.push_back(x->der.get());
      pila.push_back(x->izq.get());
    } else {
      r.push_back(x);
    }
  }
  return r;
}

// Una racha se escribe como un árbol equilibrado de grupos de a lo sumo 8: el analizador de SQL
// tiene una pila y una profundidad de expresión limitadas, y una cadena anidada de 89 OR ya las
// desborda.
void TraducirRacha(const std::vector<const Nodo*>& ops, size_t desde, size_t hasta, const char* union_,
                   const Disposicion& d, ConsultaSql& q) {
  constexpr size_t kGrupo = 8;
  q.where += "(";
  if (hasta - desde <= kGrupo) {
    for (size_t i = desde; i < hasta; ++i) {
      if (i > desde) q.where += union_;
      Traducir(*ops[i], d, q);
    }
  } else {
    const size_t medio = desde + (hasta - desde) / 2;
    TraducirRacha(ops, desde, medio, union_, d, q);
    q.where += union_;
    TraducirRacha(ops, medio, hasta, union_, d, q);
  }
  q.where += ")";
}

void Traducir(const Nodo& n, const Disposicion& d, ConsultaSql& q) {
  switch (n.tipo) {
    case Nodo::Tipo::Todo:
      q.where += "1";
      return;
    case Nodo::Tipo::Y:
    case Nodo::Tipo::O: {
      const auto ops = Operandos(n);
      TraducirRacha(ops, 0, ops.size(), n.tipo == Nodo::Tipo::Y ? " AND " : " OR ", d, q);
      return;
    }
    case Nodo::Tipo::Condicion:
      break;
  }
  const Condicion& c = n.condicion;
  auto parametro = [&](Celda v) {
    q.parametros.push_back(std::move(v));
    return "?" + std::to_string(q.parametros.size());
  };
  if (c.todos) {
    std::string p = parametro(Texto(CodificarPatron(c.patron)));
    q.where += "vxtodos(" + p + ", " + Tipo(d);
    for (const auto& campo : d.campos) q.where += ", " + Disposicion::NombreColumna(campo);
    q.where += ")";
    return;
  }
  const CampoTabla& campo = d.campos[ResolverColumna(c, d)];
  // El "+" unario no cambia el valor de la expresión, pero la separa de la de su índice.
  const std::string sinIndice = c.sinIndice ? "+" : "";
  std::string texto = sinIndice + ExpresionTexto(campo, d);
  if (c.op == Operador::Como) {
    q.where += "vxcomo(" + texto + ", " + parametro(Texto(CodificarPatron(c.patron))) + ")";
    return;
  }
  vb::VarType t = c.valor.Tipo();
  bool blanco = t == vb::VarType::Empty || t == vb::VarType::Null ||
                (t == vb::VarType::String && EnBlanco(c.valor.TextoCrudo())) ||
                (t == vb::VarType::Date && c.valor.ComoFecha().EsCero() && campo.clase == ClaseCampo::Fecha);
  if (blanco) {
    q.where += texto + SqlOperador(c.op) + "''";
    return;
  }
  if (campo.clase != ClaseCampo::Texto) {
    Celda v = CeldaParaGuardar(campo, c.valor);
    bool comoFecha = campo.clase == ClaseCampo::Fecha && v.tipo == Celda::Tipo::Entero;
    bool comoNumero = campo.clase != ClaseCampo::Fecha && v.tipo == Celda::Tipo::Real;
    if (comoFecha || comoNumero) {
      std::string e = sinIndice + ExpresionOrden(campo);
      // Un campo sin fecha o sin número es distinto de cualquier fecha o número.
      q.where += e + (c.op == Operador::Distinto ? " IS NOT " : SqlOperador(c.op)) + parametro(std::move(v));
      return;
    }
  }
  q.where += texto + SqlOperador(c.op) + parametro(Texto(ClavePlegada(c.valor.ComoTexto())));
}

}  // namespace

std::string ExpresionOrden(const CampoTabla& c) {
  std::string col = Disposicion::NombreColumna(c);
  switch (c.clase) {
    case ClaseCampo::Texto: return "vxt(" + col + ")";
    case ClaseCampo::Fecha: return "vxd(" + col + ")";
    case ClaseCampo::Numero:
    case ClaseCampo::Hora: return "vxn(" + col + ")";
  }
  return col;
}

ConsultaSql TraducirSeleccion(const Nodo& raiz, const Disposicion& tabla) {
  ConsultaSql q;
  Traducir(raiz, tabla, q);
  return q;
}

std::vector<ParteOrden> ResolverIndice(std::string_view nombre, const Disposicion& tabla) {
  std::vector<ParteOrden> orden;
  if (NombrePlegado(nombre).empty()) return orden;
  if (const IndiceNombrado* i = tabla.IndicePorNombre(nombre)) return i->partes;
  size_t ini = 0;
  while (true) {
    size_t k = nombre.find('+', ini);
    std::string_view parte = nombre.substr(ini, k == std::string_view::npos ? std::string_view::npos : k - ini);
    const CampoTabla* c = tabla.CampoPorNombre(parte);
    if (!c)
      vb::Raise(errIndiceInexistente,
                "«" + std::string(nombre) + "» no es un índice de la tabla " + tabla.nombre + " (no tiene el campo «" +
                    NombrePlegado(parte) + "»)",
                kOrigen);
    orden.push_back({c->columna, false});
    if (k == std::string_view::npos) break;
    ini = k + 1;
  }
  return orden;
}

std::string ClausulaOrden(const std::vector<ParteOrden>& orden, const Disposicion& tabla) {
  std::string r;
  bool ultimoDesc = false;
  for (const auto& p : orden) {
    r += ExpresionOrden(tabla.campos[p.columna]);
    if (p.descendente) r += " DESC";
    r += ", ";
    ultimoDesc = p.descendente;
  }
  r += ultimoDesc ? "rowid DESC" : "rowid";
  return r;
}

}  // namespace hosttable
