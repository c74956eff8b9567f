// Valor variante del programa original: vacío, entero, largo, doble, booleano, fecha, texto,
// objeto o colección, con las conversiones en que se apoya el código (CStr, CDbl, CLng, CInt,
// CBool, CDate) sobre los formatos españoles fijos.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "vb/Fecha.h"

namespace vb {

class Dispatch;
class Collection;

enum class VarType { Empty = 0, Null = 1, Integer = 2, Long = 3, Double = 5, Date = 7, String = 8, Object = 9, Boolean = 11, Collection = 99 };

class Variant {
public:
  Variant() = default;
  Variant(int v) : v_(static_cast<int32_t>(v)) {}
  Variant(int16_t v) : v_(v) {}
  Variant(long v);
  Variant(long long v);
  Variant(double v) : v_(v) {}
  Variant(bool v) : v_(v) {}
  Variant(Fecha v) : v_(v) {}
  Variant(const char* v) : v_(std::string(v)) {}
  Variant(std::string v) : v_(std::move(v)) {}
  Variant(std::string_view v) : v_(std::string(v)) {}
  Variant(std::shared_ptr<Dispatch> v) : v_(std::move(v)) {}
  Variant(std::shared_ptr<Collection> v) : v_(std::move(v)) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Dispatch, T> && !std::is_same_v<T, Dispatch>>>
  Variant(std::shared_ptr<T> v) : v_(std::static_pointer_cast<Dispatch>(std::move(v))) {}

  static Variant Nulo();

  VarType Tipo() const;
  bool EsVacio() const { return Tipo() == VarType::Empty; }
  bool EsNulo() const { return Tipo() == VarType::Null; }
  bool EsNumero() const;
  bool EsObjeto() const { return Tipo() == VarType::Object || Tipo() == VarType::Collection; }

  // Conversiones (error 13 si no caben, 6 si desbordan).
  std::string ComoTexto() const;  // CStr; vacío -> ""
  double ComoDoble() const;       // CDbl; vacío -> 0
  int32_t ComoLargo() const;      // CLng (redondeo al par)
  int16_t ComoEntero() const;     // CInt (redondeo al par)
  bool ComoBooleano() const;      // CBool
  Fecha ComoFecha() const;        // CDate
  std::shared_ptr<Dispatch> ComoObjeto() const;      // error 13 si no es un objeto; nullptr si Nothing
  std::shared_ptr<Collection> ComoColeccion() const;  // error 13 si no es una colección

  // El texto tal cual cuando el valor es un texto (error 13 si no lo es).
  const std::string& TextoCrudo() const;

  // Igualdad al modo del operador = entre valores del mismo tipo o números; textos en binario.
  bool operator==(const Variant& o) const;

private:
  struct Null {
    bool operator==(const Null&) const { return true; }
  };
  std::variant<std::monostate, Null, int16_t, int32_t, double, bool, Fecha, std::string, std::shared_ptr<Dispatch>,
               std::shared_ptr<Collection>>
      v_;
};

// Conversiones sueltas con los nombres del original.
inline std::string CStr(const Variant& v) { return v.ComoTexto(); }
inline double CDbl(const Variant& v) { return v.ComoDoble(); }
inline int32_t CLng(const Variant& v) { return v.ComoLargo(); }
inline int16_t CInt(const Variant& v) { return v.ComoEntero(); }
inline bool CBool(const Variant& v) { return v.ComoBooleano(); }
inline Fecha CDate(const Variant& v) { return v.ComoFecha(); }

}  // namespace vb
