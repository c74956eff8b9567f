// Conversiones del valor variante.
#include "vb/Variant.h"

#include <cmath>
#include <limits>

#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace vb {

Variant::Variant(long v) {
  // Values outside the int32 range are stored as Double, so 3000000000 gives a Variant of type
  // Double.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) v_ = static_cast<double>(v);
  else v_ = static_cast<int32_t>(v);
}

Variant::Variant(long long v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) v_ = static_cast<double>(v);
  else v_ = static_cast<int32_t>(v);
}

Variant Variant::Nulo() {
  Variant v;
  v.v_ = Null{};
  return v;
}

VarType Variant::Tipo() const {
  // The case numbers must follow the order of the alternatives in v_, because the accessors below
  // pair each VarType with a std::get of its matching type.
  switch (v_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Null;
    case 2: return VarType::Integer;
    case 3: return VarType::Long;
    case 4: return VarType::Double;
    case 5: return VarType::Boolean;
    case 6: return VarType::Date;
    case 7: return VarType::String;
    case 8: return VarType::Object;
    default: return VarType::Collection;
  }
}

bool Variant::EsNumero() const {
  auto t = Tipo();
  return t == VarType::Integer || t == VarType::Long || t == VarType::Double;
}

const std::string& Variant::TextoCrudo() const {
  if (auto p = std::get_if<std::string>(&v_)) return *p;
  Raise(errTipos);
}

std::string Variant::ComoTexto() const {
  switch (Tipo()) {
    case VarType::Empty: return {};
    case VarType::Null: Raise(94, "Uso no válido de Null");
    case VarType::Integer: return std::to_string(std::get<int16_t>(v_));
    case VarType::Long: return std::to_string(std::get<int32_t>(v_));
    // Integer and Long use to_string, with no decimal separator to worry about; Double goes
    // through NumeroATexto, which writes a comma decimal.
    case VarType::Double: return NumeroATexto(std::get<double>(v_));
    case VarType::Boolean: return std::get<bool>(v_) ? "Verdadero" : "Falso";
    case VarType::Date: return FechaATexto(std::get<Fecha>(v_));
    case VarType::String: return std::get<std::string>(v_);
    default: Raise(errTipos);
  }
}

double Variant::ComoDoble() const {
  switch (Tipo()) {
    case VarType::Empty: return 0.0;
    case VarType::Integer: return std::get<int16_t>(v_);
    case VarType::Long: return std::get<int32_t>(v_);
    case VarType::Double: return std::get<double>(v_);
    // True converts to -1.0, not to 1.0.
    case VarType::Boolean: return std::get<bool>(v_) ? -1.0 : 0.0;
    case VarType::Date: return std::get<Fecha>(v_).Serial();
    case VarType::String: {
      // Text is read with the Spanish rules, so "1.234,5" gives 1234.5 and "abc" raises errTipos.
      auto n = TextoANumeroEs(std::get<std::string>(v_));
      if (!n) Raise(errTipos);
      return *n;
    }
    default: Raise(errTipos);
  }
}

// Redondeo al par, como CLng/CInt.
static double RedondeoAlPar(double v) { return std::nearbyint(v); }

int32_t Variant::ComoLargo() const {
  if (Tipo() == VarType::Long) return std::get<int32_t>(v_);
  double d = RedondeoAlPar(ComoDoble());
  // The range check comes after rounding, so 2147483647.4 still fits.
  if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) Raise(errDesbordamiento);
  return static_cast<int32_t>(d);
}

int16_t Variant::ComoEntero() const {
  if (Tipo() == VarType::Integer) return std::get<int16_t>(v_);
  double d = RedondeoAlPar(ComoDoble());
  if (d < std::numeric_limits<int16_t>::min() || d > std::numeric_limits<int16_t>::max()) Raise(errDesbordamiento);
  return static_cast<int16_t>(d);
}

bool Variant::ComoBooleano() const {
  switch (Tipo()) {
    case VarType::Boolean: return std::get<bool>(v_);
    case VarType::String: {
      const std::string& s = std::get<std::string>(v_);
      // Case and surrounding blanks are ignored, so " verdadero " is true. Any other text is read
      // as a number, so "0" is false and "sí" raises errTipos.
      std::string t = UCase(Trim(s));
      if (t == "VERDADERO" || t == "TRUE") return true;
      if (t == "FALSO" || t == "FALSE") return false;
      return ComoDoble() != 0.0;
    }
    default: return ComoDoble() != 0.0;
  }
}

Fecha Variant::ComoFecha() const {
  switch (Tipo()) {
    case VarType::Date: return std::get<Fecha>(v_);
    case VarType::String: {
      auto f = TextoAFecha(std::get<std::string>(v_));
      if (!f) Raise(errTipos);
      return *f;
    }
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    // A number is taken as a serial day count, so Empty gives serial 0 and True gives serial -1.
    case VarType::Boolean: return Fecha(ComoDoble());
    default: Raise(errTipos);
  }
}

std::shared_ptr<Dispatch> Variant::ComoObjeto() const {
  if (auto p = std::get_if<std::shared_ptr<Dispatch>>(&v_)) return *p;
  Raise(errTipos);
}

std::shared_ptr<Collection> Variant::ComoColeccion() const {
  if (auto p = std::get_if<std::shared_ptr<Collection>>(&v_)) return *p;
  Raise(errTipos);
}

bool Variant::operator==(const Variant& o) const {
  if (EsNumero() || Tipo() == VarType::Boolean || Tipo() == VarType::Date) {
    // Numbers, Booleans and dates compare as doubles, also against Empty: True == -1 and Empty ==
    // 0 both hold.
    if (o.EsNumero() || o.Tipo() == VarType::Boolean || o.Tipo() == VarType::Date || o.EsVacio())
      return ComoDoble() == o.ComoDoble();
  }
  if (Tipo() == VarType::String || o.Tipo() == VarType::String) {
    // Text against text or against Empty compares the text itself, so "" equals Empty.
    if (Tipo() == o.Tipo() || EsVacio() || o.EsVacio()) return ComoTexto() == o.ComoTexto();
    // Otherwise both sides are read as Spanish numbers: "1,5" equals 1.5, and the result is false
    // if either side cannot be read.
    auto a = TextoANumeroEs(ComoTexto()), b = TextoANumeroEs(o.ComoTexto());
    return a && b && *a == *b;
  }
  // The remaining cases fall back to std::variant equality, which is false when the alternatives
  // differ and compares objects by pointer.
  return v_ == o.v_;
}

}  // namespace vb
