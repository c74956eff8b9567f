// Valor variante, fecha de automatización, colección y ejecutor de pasos.
#include <gtest/gtest.h>

#include "vb/Collection.h"
#include "vb/Fecha.h"
#include "vb/Variant.h"
#include "vb/VbError.h"

using namespace vb;

// Runs f and returns the number of the VbError it raises, or 0 if it finishes without one. Other
// exception types escape to the test.
static long NumeroDeError(const std::function<void()>& f) {
  try {
    f();
  } catch (const VbError& e) {
    return e.Numero();
  }
  return 0;
}

// An empty Variant is "" and 0. Text converts with Spanish separators ("1.234,5" → 1234.5). True
// is "Verdadero" and -1 as a number, and dates format as dd/mm/yyyy.
TEST(Variant, Conversiones) {
  EXPECT_EQ(Variant().ComoTexto(), "");
  EXPECT_DOUBLE_EQ(Variant().ComoDoble(), 0.0);
  EXPECT_EQ(Variant("1.234,5").ComoDoble(), 1234.5);
  EXPECT_EQ(Variant(2.5).ComoLargo(), 2);  // redondeo al par, como CLng
  // 3.5 goes to 4, the even neighbour, matching the half-to-even rule of the line above.
  EXPECT_EQ(Variant(3.5).ComoLargo(), 4);
  EXPECT_EQ(Variant(true).ComoTexto(), "Verdadero");
  EXPECT_EQ(Variant(true).ComoDoble(), -1.0);
  EXPECT_TRUE(Variant("1").ComoBooleano());
  EXPECT_EQ(Variant(Fecha::Desde(2026, 1, 2)).ComoTexto(), "02/01/2026");
  EXPECT_EQ(Variant("02/01/2026").ComoFecha(), Fecha::Desde(2026, 1, 2));
  // Non-numeric text raises errTipos, and 70000 does not fit ComoEntero, raising
  // errDesbordamiento.
  EXPECT_EQ(NumeroDeError([] { Variant("abc").ComoDoble(); }), errTipos);
  EXPECT_EQ(NumeroDeError([] { Variant(70000).ComoEntero(); }), errDesbordamiento);
  // Equality compares numbers by value across 5 and 5.0, but compares texts case-sensitively.
  EXPECT_TRUE(Variant(5) == Variant(5.0));
  EXPECT_TRUE(Variant("a") == Variant("a"));
  EXPECT_FALSE(Variant("a") == Variant("A"));
}

// Serials count days with 30/12/1899 as 0, so 1/1/1900 is 2. Month 13 rolls to the next January,
// day 0 becomes the last day of the previous month, and year 24 is read as 2024.
TEST(Fecha, CalendarioYDesbordes) {
  EXPECT_DOUBLE_EQ(Fecha::Desde(1899, 12, 30).Serial(), 0.0);
  EXPECT_DOUBLE_EQ(Fecha::Desde(1900, 1, 1).Serial(), 2.0);
  EXPECT_DOUBLE_EQ(Fecha::Desde(2026, 12, 13).Serial(), 46369.0);
  EXPECT_EQ(Fecha::Desde(2026, 13, 1), Fecha::Desde(2027, 1, 1));
  EXPECT_EQ(Fecha::Desde(2026, 3, 0), Fecha::Desde(2026, 2, 28));
  EXPECT_EQ(Fecha::Desde(24, 2, 29), Fecha::Desde(2024, 2, 29));
  Fecha f = Fecha::Desde(2026, 1, 31, 23, 59, 59);
  EXPECT_EQ(f.Hora(), 23);
  EXPECT_EQ(f.Segundo(), 59);
  // One month after 31 January is clamped to 28, the last day of February 2026.
  EXPECT_EQ(DateAdd("m", 1, f).Dia(), 28);
  EXPECT_EQ(DateAdd("d", 1, Fecha::Desde(2026, 12, 31)), Fecha::Desde(2027, 1, 1));
  // 31 days of January plus 28 of February give 59.
  EXPECT_EQ(DateDiff("d", Fecha::Desde(2026, 1, 1), Fecha::Desde(2026, 3, 1)), 59);
  EXPECT_EQ(Fecha::Desde(2026, 12, 13).DiaSemana(), 1);  // domingo
  EXPECT_TRUE(Fecha().EsCero());
}

// Positions are 1-based, and the fourth argument 1L inserts "cero" before position 1. Keys match
// ignoring case, Ñ included. A repeated key, an index past Count and an unknown key each raise
// their own error.
TEST(Collection, PosicionesClavesYErrores) {
  Collection c;
  c.Add(Variant("uno"), "Clave");
  c.Add(Variant("dos"));
  c.Add(Variant("cero"), "Ñu", 1L);
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c.Item(1).ComoTexto(), "cero");
  EXPECT_EQ(c.Item("CLAVE").ComoTexto(), "uno");
  EXPECT_EQ(c.Item("ñU").ComoTexto(), "cero");
  EXPECT_EQ(NumeroDeError([&] { c.Add(Variant("x"), "clave"); }), errClaveRepetida);
  EXPECT_EQ(NumeroDeError([&] { c.Item(4); }), errSubindice);
  EXPECT_EQ(NumeroDeError([&] { c.Item("nada"); }), errLlamadaNoValida);
  // Removing "Ñu" by key shifts "uno" to position 1.
  c.Remove("ñu");
  EXPECT_EQ(c.Item("clave").ComoTexto(), "uno");
  EXPECT_EQ(c.Item(1).ComoTexto(), "uno");
  c.Remove(1);
  EXPECT_EQ(c.Count(), 1);
  EXPECT_FALSE(c.Contiene("Clave"));
  c.Add(Variant("otra"), "clave");  // la clave quitada se puede volver a usar
  // Without a position Add appends, so "otra" follows the remaining "dos" at 2.
  EXPECT_EQ(c.Item(2).ComoTexto(), "otra");
}

// The collection keeps the shared pointer, so an Add made on interior after insertion is seen
// through c.
TEST(Collection, GuardaObjetosPorReferencia) {
  auto interior = NuevaColeccion();
  Collection c;
  c.Add(Variant(interior));
  interior->Add(Variant(1));
  EXPECT_EQ(c.Item(1).ComoColeccion()->Count(), 1);
}

// Each step runs in turn. If one raises a VbError or another exception, Err() is set and the
// handler gets that step's line, and the next step still runs. A std::runtime_error sets
// Description to its message. Err is cleared at the end so later tests start clean.
TEST(PasoAPaso, InformaDelPasoYSigue) {
  std::vector<std::pair<int, long>> informes;
  std::vector<int> hechos;
  PasoAPaso paso([&](int linea) { informes.push_back({linea, Err().Number}); });
  paso(10, [&] { hechos.push_back(10); });
  paso(20, [&] { Raise(53); });
  paso(30, [&] { hechos.push_back(30); });
  paso(40, [&] { throw std::runtime_error("fallo"); });
  EXPECT_EQ(hechos, (std::vector<int>{10, 30}));
  ASSERT_EQ(informes.size(), 2u);
  EXPECT_EQ(informes[0], (std::pair<int, long>{20, 53}));
  EXPECT_EQ(informes[1].first, 40);
  EXPECT_EQ(Err().Description, "fallo");
  EXPECT_EQ(VbError(53).Descripcion(), "No se ha encontrado el archivo");
  Err().Clear();
}
