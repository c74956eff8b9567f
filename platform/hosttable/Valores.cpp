// Conversión de los valores de los campos entre el programa y el fichero.
#include "hosttable/Valores.h"

#include <cmath>

#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace hosttable {

namespace {

// Fixed-width padding may be spaces or NUL, and both count as blank.
bool EsRelleno(char c) { return c == ' ' || c == '\0'; }

Celda Nula() { return Celda{}; }

Celda ComoTexto(std::string t) {
  Celda c;
  c.tipo = Celda::Tipo::Texto;
  c.texto = std::move(t);
  return c;
}

Celda ComoReal(double v) {
  Celda c;
  c.tipo = Celda::Tipo::Real;
  c.real = v;
  return c;
}

Celda ComoDia(const vb::Fecha& f) {
  Celda c;
  c.tipo = Celda::Tipo::Entero;
  // The time part is dropped and the serial is rounded to the nearest whole day.
  c.entero = static_cast<int64_t>(std::llround(f.SoloFecha().Serial()));
  return c;
}

}  // namespace

bool EnBlanco(std::string_view t) {
  for (char c : t)
    if (!EsRelleno(c)) return false;
  return true;
}

std::string Plegado(std::string_view r) {
  // Any byte at or above 0x80 sends the whole string to vb::Plegar. Pure ASCII only changes a-z,
  // so "abc1" gives "ABC1".
  for (char c : r)
    if (static_cast<unsigned char>(c) >= 0x80) return vb::Plegar(r);
  std::string s(r);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string ClavePlegada(std::string_view t) {
  // Example: "  ab\0" is trimmed to "ab" and then folded to "AB".
  size_t a = 0, b = t.size();
  while (a < b && EsRelleno(t[a])) ++a;
  while (b > a && EsRelleno(t[b - 1])) --b;
  return Plegado(t.substr(a, b - a));
}

Celda CeldaParaGuardar(const CampoTabla& campo, const vb::Variant& v) {
  using vb::VarType;
  VarType t = v.Tipo();
  if (campo.clase == ClaseCampo::Texto) {
    // Text fields store empty text, never NULL, for Empty or Null.
    if (t == VarType::Empty || t == VarType::Null) return ComoTexto({});
    return ComoTexto(v.ComoTexto());
  }
  if (t == VarType::Empty || t == VarType::Null) return Nula();
  if (t == VarType::String && EnBlanco(v.TextoCrudo())) return Nula();
  // La fecha 0 es "sin fecha".
  if (t == VarType::Date && campo.clase != ClaseCampo::Numero && v.ComoFecha().EsCero()) return Nula();
  switch (campo.clase) {
    case ClaseCampo::Numero:
      if (t == VarType::String) {
        if (auto n = vb::TextoANumeroEs(v.TextoCrudo())) return ComoReal(*n);
        // Text that does not parse stays as text, so the user's input is kept even in a number,
        // date or time field.
        return ComoTexto(v.TextoCrudo());
      }
      if (v.EsNumero() || t == VarType::Boolean || t == VarType::Date) return ComoReal(v.ComoDoble());
      return ComoTexto(v.ComoTexto());
    case ClaseCampo::Fecha:
      if (t == VarType::String) {
        if (auto f = vb::TextoAFecha(v.TextoCrudo())) return ComoDia(*f);
        return ComoTexto(v.TextoCrudo());
      }
      if (t == VarType::Date) return ComoDia(v.ComoFecha());
      if (v.EsNumero()) return ComoDia(vb::Fecha(v.ComoDoble()));
      return ComoTexto(v.ComoTexto());
    case ClaseCampo::Hora:
      if (t == VarType::String) {
        if (auto f = vb::TextoAFecha(v.TextoCrudo())) return ComoReal(f->SoloHora());
        return ComoTexto(v.TextoCrudo());
      }
      if (t == VarType::Date) return ComoReal(v.ComoFecha().SoloHora());
      if (v.EsNumero()) return ComoReal(vb::Fecha(v.ComoDoble()).SoloHora());
      return ComoTexto(v.ComoTexto());
    case ClaseCampo::Texto:
      break;
  }
  return ComoTexto(v.ComoTexto());
}

std::string TextoLeido(const CampoTabla& campo, const Celda& c) {
  switch (c.tipo) {
    case Celda::Tipo::Nulo:
      return {};
    case Celda::Tipo::Texto:
      return c.texto;
    case Celda::Tipo::Entero:
      // Integers in date or time fields are days and are shown through the field's date format.
      if (campo.clase == ClaseCampo::Fecha || campo.clase == ClaseCampo::Hora)
        return vb::FormatoFecha(vb::Fecha(static_cast<double>(c.entero)), campo.formato);
      return vb::NumeroATexto(static_cast<double>(c.entero));
    case Celda::Tipo::Real:
      if (campo.clase == ClaseCampo::Fecha || campo.clase == ClaseCampo::Hora)
        return vb::FormatoFecha(vb::Fecha(c.real), campo.formato);
      return vb::NumeroATexto(c.real);
  }
  return {};
}

bool NumeroLeido(const Celda& c, double& valor) {
  double x;
  if (c.tipo == Celda::Tipo::Real) x = c.real;
  else if (c.tipo == Celda::Tipo::Entero) x = static_cast<double>(c.entero);
  else return false;
  if (x == 0.0) {
    valor = 0.0;  // "0": también el cero negativo se lee como cero
    return true;
  }
  // Un importe de hasta dos decimales: NumeroATexto escribe justo las cifras de c/100 y CDbl
  // vuelve al double más cercano a c/100, que es x. Los demás pasan por el texto.
  if (!(std::fabs(x) < 1e11)) return false;
  const long long centimos = std::llround(x * 100.0);
  if (static_cast<double>(centimos) / 100.0 != x) return false;
  valor = x;
  return true;
}

bool FechaLeida(const CampoTabla& campo, const Celda& c, vb::Fecha& valor) {
  // Only whole-day cells of date fields qualify.
  if (c.tipo != Celda::Tipo::Entero || campo.clase != ClaseCampo::Fecha) return false;
  // "dd/mm/yy" se vuelve a leer con el siglo de los años 30-99 (19xx) y 00-29 (20xx).
  if (campo.formato != "dd/mm/yy") return false;
  const vb::Fecha f(static_cast<double>(c.entero));
  // Outside 1930 to 2029, the two-digit year would read back in a different century.
  if (f.Anio() < 1930 || f.Anio() > 2029) return false;
  valor = f;
  return true;
}

}  // namespace hosttable
