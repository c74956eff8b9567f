// Objetos por nombre: búsqueda sin distinguir mayúsculas, conversiones de asignación, colecciones
// por referencia, error 438, argumentos opcionales y eventos.
#include "com/Dispatch.h"

#include <gtest/gtest.h>

#include "com/Miembros.h"
#include "vb/Collection.h"
#include "support/Errores.h"
#include "vb/VbError.h"

namespace {

// Used as the type of the Tono field; the table in AsignarConvierteComoElOriginalOFallaConTipos
// expects 99 to be stored and read back as "99", so assigning a number outside Rojo and Verde is
// not rejected.
enum class Color : int32_t { Rojo = 1, Verde = 2 };

// Field list as an X-macro, expanded once with VB_CAMPO inside Ficha and once with
// VB_PROPIEDAD_CAMPO in Ficha::Info, so the C++ members and the by-name table come from one list;
// SituaciónAño carries accented letters to test lookup of accented capitals.
#define CAMPOS_Ficha(X)          \
  X(std::string, Nombre)         \
  X(double, Importe)             \
  X(int32_t, Numero)             \
  X(int16_t, Corto)              \
  X(bool, Marcado)               \
  X(vb::Fecha, Dia)              \
  X(vb::ColeccionPtr, Lineas)    \
  X(Color, Tono)                 \
  X(vb::Variant, Libre)          \
  X(std::string, SituaciónAño)

// Test class that mixes macro fields with a write-only property, a read-only property, two methods
// and one event, all reachable through the Leer, Escribir, Invocar and Conectar calls of
// vb::Dispatch.
class Ficha final : public vb::Dispatch {
public:
  CAMPOS_Ficha(VB_CAMPO)
  int llamadas = 0;
  // Set only through the "Secreto" property, which has a null getter, so reading it by name must
  // fail with 438.
  std::string secreto;
  // Registered by name with EventoDe below; tests connect to it through Conectar("Aviso" or
  // "aviso") and fire it directly with Lanzar.
  vb::Evento Aviso;
  VB_CLASE_DISPATCH
};

// Builds the class table once, in a function-local static, and returns the same reference on every
// call; "Pruebas" is the origin that errors raised by this class report.
const vb::ClaseInfo& Ficha::Info() {
  using Clase_ = Ficha;
  // Chain order: the class identity, then the macro fields, Secreto with no getter, Llamadas with
  // no setter, AñadirDetalle taking 1 to 3 arguments, Contar taking none, the event, and finally
  // Crear, which rejects duplicate names (see UnaTablaConUnNombreRepetidoNoSeConstruye).
  static const vb::ClaseInfo info =
      vb::Definicion<Ficha>("Pruebas", "Ficha") CAMPOS_Ficha(VB_PROPIEDAD_CAMPO)
          .Propiedad("Secreto", nullptr, [](Ficha& f, const vb::Variant& v) { f.secreto = v.ComoTexto(); })
          .Propiedad("Llamadas", [](Ficha& f) { return vb::Variant(f.llamadas); }, nullptr)
          .Metodo("AñadirDetalle", 1, 3,
                  [](Ficha& f, vb::Argumentos& a) {
                    // Counts only calls that reach the lambda: in
                    // ArgumentosObligatoriosYOpcionales the 449 and 450 calls do not count, the
                    // 3-argument call makes it 1 and reading Contar makes it 2.
                    ++f.llamadas;
                    // Los opcionales omitidos llegan como su valor cero.
                    return vb::Variant(a[0].ComoTexto() + "|" + vb::Argumento(a, 1).ComoTexto() + "|" +
                                       std::to_string(vb::Argumento(a, 2).ComoLargo()));
                  })
          .Metodo("Contar", 0, 0,
                  [](Ficha& f, vb::Argumentos&) {
                    ++f.llamadas;
                    // Returns the count after the increment, so the first Contar on a new Ficha
                    // gives 1.
                    return vb::Variant(f.llamadas);
                  })
          .EventoDe("Aviso", &Ficha::Aviso)
          .Crear();
  return info;
}

using prueba::NumeroError;

// Writes and reads with different case, an all-capital accented name and surrounding spaces must
// all reach the same member.
TEST(Dispatch, LosNombresSeBuscanSinDistinguirMayusculasNiAcentosEnMayuscula) {
  auto f = std::make_shared<Ficha>();
  f->Escribir("nombre", "Ana");
  f->Escribir("SITUACIÓNAÑO", "x");
  EXPECT_EQ(f->Nombre, "Ana");
  EXPECT_EQ(f->Leer("NOMBRE").ComoTexto(), "Ana");
  EXPECT_EQ(f->Leer(" Nombre ").ComoTexto(), "Ana");
  EXPECT_EQ(f->SituaciónAño, "x");
  // With one argument, the omitted second prints as empty text and the omitted third as 0, giving
  // "a||0".
  EXPECT_EQ(f->Invocar("AÑADIRDETALLE", {"a"}).ComoTexto(), "a||0");
}

TEST(Dispatch, AsignarConvierteComoElOriginalOFallaConTipos) {
  struct Caso {
    const char* miembro;
    vb::Variant valor;
    std::string leido;  // texto de lo que queda, o "" si debe fallar con 13
  };
  const Caso casos[] = {
      {"Importe", vb::Variant("12,5"), "12,5"},  // textos con la coma decimal española
      {"Importe", vb::Variant(), "0"},            // vacío: el valor cero
      {"Importe", vb::Variant("abc"), ""},
      {"Numero", vb::Variant(2.5), "2"},  // redondeo al par
      {"Numero", vb::Variant("7"), "7"},
      {"Corto", vb::Variant(70000), ""},  // desbordamiento: 6
      {"Marcado", vb::Variant("Verdadero"), "Verdadero"},
      {"Dia", vb::Variant("15/01/2024"), "15/01/2024"},
      {"Tono", vb::Variant(2), "2"},
      {"Tono", vb::Variant(99), "99"},  // una enumeración admite cualquier valor
      {"Nombre", vb::Variant(3), "3"},
      {"Lineas", vb::Variant(5), ""},
  };
  // A new Ficha per case, so a value written by one case cannot leak into the next.
  for (const auto& c : casos) {
    auto f = std::make_shared<Ficha>();
    SCOPED_TRACE(c.miembro);
    if (c.leido.empty()) {
      long n = NumeroError([&] { f->Escribir(c.miembro, c.valor); });
      // Either code is accepted because the same empty marker covers type mismatches and the Corto
      // case, where 70000 does not fit in int16_t.
      EXPECT_TRUE(n == vb::errTipos || n == vb::errDesbordamiento) << n;
    } else {
      f->Escribir(c.miembro, c.valor);
      EXPECT_EQ(f->Leer(c.miembro).ComoTexto(), c.leido);
    }
  }
}

TEST(Dispatch, UnaColeccionSeGuardaPorReferencia) {
  auto f = std::make_shared<Ficha>();
  EXPECT_EQ(f->Leer("Lineas").ComoColeccion(), nullptr);  // Nothing hasta que se asigna
  auto c = vb::NuevaColeccion();
  // The collection is filled only after it was assigned; reading the same pointer with Count 1
  // shows the property keeps a reference rather than a copy.
  f->Escribir("Lineas", vb::Variant(c));
  c->Add(vb::Variant("después"));
  auto leida = f->Leer("lineas").ComoColeccion();
  EXPECT_EQ(leida.get(), c.get());
  EXPECT_EQ(leida->Count(), 1);
  f->Escribir("Lineas", vb::Variant(std::shared_ptr<vb::Dispatch>()));  // Set … = Nothing
  EXPECT_EQ(f->Lineas, nullptr);
}

// Each entry is a distinct misuse (unknown name, wrong direction, wrong kind, method with required
// arguments read as a property); all must give 438.
TEST(Dispatch, UnMiembroQueFaltaOQueNoSeUsaAsiDa438) {
  auto f = std::make_shared<Ficha>();
  const std::vector<std::function<void()>> usos = {
      [&] { f->Leer("NoExiste"); },
      [&] { f->Escribir("NoExiste", 1); },
      [&] { f->Invocar("NoExiste"); },
      [&] { f->Leer("Secreto"); },                 // sólo escritura
      [&] { f->Escribir("Llamadas", 1); },         // sólo lectura
      [&] { f->Escribir("AñadirDetalle", 1); },    // un método no se asigna
      [&] { f->Invocar("Nombre", {1}); },          // una propiedad no se llama con argumentos
      [&] { f->Conectar("Nombre", [](vb::Argumentos&) {}); },
      [&] { f->Leer("AñadirDetalle"); },           // método con argumentos obligatorios
  };
  for (size_t i = 0; i < usos.size(); ++i) EXPECT_EQ(NumeroError(usos[i]), 438) << "uso " << i;
  // The error object carries the class origin and a description naming the member as Ficha.Falta.
  auto e = prueba::ErrorDe([&] { f->Leer("Falta"); });
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Origen(), "Pruebas");
  EXPECT_NE(e->Descripcion().find("Ficha.Falta"), std::string::npos);
}

TEST(Dispatch, ArgumentosObligatoriosYOpcionales) {
  auto f = std::make_shared<Ficha>();
  // AñadirDetalle needs at least 1 argument, so zero arguments gives 449; four is one more than
  // the maximum of 3 and gives 450.
  EXPECT_EQ(NumeroError([&] { f->Invocar("AñadirDetalle"); }), 449);
  EXPECT_EQ(NumeroError([&] { f->Invocar("AñadirDetalle", {1, 2, 3, 4}); }), 450);
  EXPECT_EQ(f->Invocar("AñadirDetalle", {"a", "b", 7}).ComoTexto(), "a|b|7");
  // "x = obj.Metodo" llama a un método sin argumentos obligatorios.
  EXPECT_EQ(f->Leer("Contar").ComoLargo(), 2);
  // Still 2: reading Llamadas by a call does not run either method, so the counter is unchanged.
  EXPECT_EQ(f->Invocar("Llamadas").ComoLargo(), 2);  // y una propiedad se lee llamándola sin argumentos
}

// "Dato" and "DATO" clash because names are compared without case, so Crear throws
// std::logic_error.
TEST(Dispatch, UnaTablaConUnNombreRepetidoNoSeConstruye) {
  struct Otra : vb::Dispatch {
    std::string a, b;
    // Only the table build is exercised here, so Clase is not reached.
    const vb::ClaseInfo& Clase() const override { std::abort(); }
  };
  EXPECT_THROW(vb::Definicion<Otra>("P", "Otra").Propiedad("Dato", &Otra::a).Propiedad("DATO", &Otra::b).Crear(),
               std::logic_error);
}

// Observers are called in connection order, and a subscription can cancel itself while its event
// is firing.
TEST(Evento, LosObservadoresOyenEnOrdenYSeDesconectanAlSoltarLaSuscripcion) {
  auto f = std::make_shared<Ficha>();
  std::vector<std::string> oido;
  auto s1 = f->Conectar("aviso", [&](vb::Argumentos& a) { oido.push_back("1:" + a[0].ComoTexto()); });
  vb::Suscripcion s2;
  s2 = f->Conectar("Aviso", [&](vb::Argumentos& a) {
    oido.push_back("2:" + a[0].ComoTexto());
    // Cancelling here stops only later firings; this call has already recorded "2:25".
    s2.Cancelar();  // se desconecta mientras se lanza
  });
  vb::Argumentos a{vb::Variant(25)};
  f->Aviso.Lanzar(a);
  f->Aviso.Lanzar(a);
  { auto s3 = std::move(s1); }  // soltar la suscripción desconecta
  f->Aviso.Lanzar(a);
  // Trace: first firing gives "1:25" and "2:25" and cancels 2; the second gives "1:25"; the third
  // adds nothing.
  EXPECT_EQ(oido, (std::vector<std::string>{"1:25", "2:25", "1:25"}));
  EXPECT_EQ(f->Aviso.Observadores(), 0u);
}

// The Ficha is destroyed before Cancelar, which must still leave the subscription inactive.
TEST(Evento, UnaSuscripcionPuedeSobrevivirAlObjeto) {
  vb::Suscripcion s;
  {
    auto f = std::make_shared<Ficha>();
    s = f->Conectar("Aviso", [](vb::Argumentos&) {});
  }
  s.Cancelar();
  EXPECT_FALSE(s.Activa());
}

TEST(Dispatch, ObjetoDeClaseComparaLaDescripcionDeLaClase) {
  std::shared_ptr<vb::Dispatch> f = std::make_shared<Ficha>();
  // A Dispatch pointer whose class table is Ficha's comes back as the same object, and a null
  // pointer comes back null.
  EXPECT_EQ(vb::ObjetoDeClase<Ficha>(f).get(), f.get());
  EXPECT_EQ(vb::ObjetoDeClase<Ficha>(nullptr), nullptr);
}

}  // namespace
