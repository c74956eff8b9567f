// Tablas de miembros de las clases por nombre, declaradas una sola vez por clase.
//
// Una clase de registro (sólo propiedades) lista sus campos en una macro X con el tipo y el nombre
// publicado de cada uno; la misma lista declara los campos C++ y construye la tabla:
//
//   #define CAMPOS_DetalleIva(X) X(double, TipoImpositivo) X(std::string, zOPT_Cuenta_IVA_Velmorix)
//   class DetalleIva : public vb::Dispatch {            // en la cabecera
//   public:
//     CAMPOS_DetalleIva(VB_CAMPO)
//     VB_CLASE_DISPATCH
//   };
//   VB_DEFINIR_REGISTRO(DetalleIva, "VxSIIGCol", CAMPOS_DetalleIva)   // en el .cpp
//
// Las clases con métodos construyen su tabla con vb::Definicion, en el orden de la interfaz.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "com/Dispatch.h"
#include "vb/Collection.h"
#include "vb/ColeccionPerezosa.h"
#include "vb/Fecha.h"
#include "vb/VbError.h"

namespace vb {

using ColeccionPtr = std::shared_ptr<Collection>;

// Conversión entre el valor variante y el tipo de un campo, con las reglas de asignación del
// original (CStr, CDbl, CLng, CInt, CBool, CDate; error 13 si no cabe).
template <class T, class = void>
struct Conversion;

template <>
struct Conversion<std::string> {
  static Variant A(const std::string& v) { return Variant(v); }
  static std::string De(const Variant& v) { return v.ComoTexto(); }
};
template <>
struct Conversion<double> {
  static Variant A(double v) { return Variant(v); }
  static double De(const Variant& v) { return v.ComoDoble(); }
};
template <>
struct Conversion<int32_t> {
  static Variant A(int32_t v) { return Variant(v); }
  static int32_t De(const Variant& v) { return v.ComoLargo(); }
};
template <>
struct Conversion<int16_t> {
  static Variant A(int16_t v) { return Variant(v); }
  static int16_t De(const Variant& v) { return v.ComoEntero(); }
};
template <>
struct Conversion<bool> {
  static Variant A(bool v) { return Variant(v); }
  static bool De(const Variant& v) { return v.ComoBooleano(); }
};
template <>
struct Conversion<Fecha> {
  static Variant A(Fecha v) { return Variant(v); }
  static Fecha De(const Variant& v) { return v.ComoFecha(); }
};
template <>
struct Conversion<Variant> {
  static Variant A(const Variant& v) { return v; }
  static Variant De(const Variant& v) { return v; }
};
// Una colección se guarda por referencia; se admite Nothing.
template <>
struct Conversion<ColeccionPtr> {
  static Variant A(const ColeccionPtr& v) { return Variant(v); }
  static ColeccionPtr De(const Variant& v) {
    if (v.Tipo() == VarType::Collection) return v.ComoColeccion();
    if (v.Tipo() == VarType::Object && !v.ComoObjeto()) return nullptr;
    Raise(errTipos);
  }
};
// Una colección diferida se entrega creada al leerla por nombre; Nothing se guarda como Nothing.
template <>
struct Conversion<ColeccionPerezosa> {
  static Variant A(const ColeccionPerezosa& v) { return Variant(v.Ptr()); }
  static ColeccionPerezosa De(const Variant& v) { return ColeccionPerezosa(Conversion<ColeccionPtr>::De(v)); }
};
// Las enumeraciones son enteros de 32 bits; se admite cualquier valor, como en el original.
template <class E>
struct Conversion<E, std::enable_if_t<std::is_enum_v<E>>> {
  static Variant A(E v) { return Variant(static_cast<int32_t>(v)); }
  static E De(const Variant& v) { return static_cast<E>(v.ComoLargo()); }
};

// Constructor de la tabla de miembros de la clase C.
template <class C>
class Definicion {
public:
  Definicion(std::string biblioteca, std::string nombre) : biblioteca_(std::move(biblioteca)), nombre_(std::move(nombre)) {}

  // Propiedad de lectura y escritura sobre un campo.
  template <class T>
  Definicion& Propiedad(std::string nombre, T C::*campo) {
    Miembro m;
    m.nombre = std::move(nombre);
    m.leer = [campo](Dispatch& o) { return Conversion<T>::A(static_cast<C&>(o).*campo); };
    m.escribir = [campo](Dispatch& o, const Variant& v) { static_cast<C&>(o).*campo = Conversion<T>::De(v); };
    miembros_.push_back(std::move(m));
    return *this;
  }

  // Propiedad con funciones propias; una función vacía deja la propiedad de sólo lectura o de
  // sólo escritura.
  Definicion& Propiedad(std::string nombre, std::function<Variant(C&)> leer,
                        std::function<void(C&, const Variant&)> escribir) {
    Miembro m;
    m.nombre = std::move(nombre);
    if (leer) m.leer = [leer](Dispatch& o) { return leer(static_cast<C&>(o)); };
    if (escribir) m.escribir = [escribir](Dispatch& o, const Variant& v) { escribir(static_cast<C&>(o), v); };
    miembros_.push_back(std::move(m));
    return *this;
  }

  // Método con entre "minimo" y "maximo" argumentos.
  Definicion& Metodo(std::string nombre, int minimo, int maximo, std::function<Variant(C&, Argumentos&)> llamar) {
    Miembro m;
    m.nombre = std::move(nombre);
    m.tipo = TipoMiembro::Metodo;
    m.minimoArgumentos = minimo;
    m.maximoArgumentos = maximo;
    m.llamar = [llamar](Dispatch& o, Argumentos& a) { return llamar(static_cast<C&>(o), a); };
    miembros_.push_back(std::move(m));
    return *this;
  }

  Definicion& EventoDe(std::string nombre, vb::Evento C::*evento) {
    Miembro m;
    m.nombre = std::move(nombre);
    m.tipo = TipoMiembro::Evento;
    m.evento = [evento](Dispatch& o) -> vb::Evento& { return static_cast<C&>(o).*evento; };
    miembros_.push_back(std::move(m));
    return *this;
  }

  ClaseInfo Crear() { return ClaseInfo(std::move(biblioteca_), std::move(nombre_), std::move(miembros_)); }

private:
  std::string biblioteca_;
  std::string nombre_;
  std::vector<Miembro> miembros_;
};

}  // namespace vb

// Un campo de una lista X: declaración C++ con su valor cero (texto vacío, 0, fecha cero, Nothing).
#define VB_CAMPO(tipo, nombre) tipo nombre{};
// Un campo de una lista X como propiedad de la tabla (nombre publicado = nombre del campo).
#define VB_PROPIEDAD_CAMPO(tipo, nombre) .Propiedad(#nombre, &Clase_::nombre)
// Declaración de la tabla de la clase.
#define VB_CLASE_DISPATCH                   \
  static const ::vb::ClaseInfo& Info();     \
  const ::vb::ClaseInfo& Clase() const override { return Info(); }
// Tabla de una clase de registro a partir de su lista X.
#define VB_DEFINIR_REGISTRO(Clase, biblioteca, CAMPOS)                                                     \
  const ::vb::ClaseInfo& Clase::Info() {                                                                   \
    using Clase_ = Clase;                                                                                  \
    static const ::vb::ClaseInfo info = ::vb::Definicion<Clase_>(biblioteca, #Clase) CAMPOS(VB_PROPIEDAD_CAMPO).Crear(); \
    return info;                                                                                           \
  }
