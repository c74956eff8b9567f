// Tipo de desglose de una línea por sus dos claves.
#include <gtest/gtest.h>

#include "issued/RegistrosEmitidas.h"
#include "issued/TipoDesglose.h"

namespace {

// Each case starts from a record whose type field already holds kAnterior. When a case expects
// kAnterior, that key and class pair leaves the field untouched. For example, "DA" with "ES", "OB"
// with "X3" and "JS" with "X1" all keep 77.
TEST(AsignarTipoDesglose, TablaDeClavesYClases) {
  // 77 lies outside the 1 to 12 range the table assigns, so it can only survive if nothing was
  // written.
  constexpr int kAnterior = 77;  // tipo que dejó la línea anterior
  struct Caso {
    const char* clave;
    const char* clase;
    int tipo;
  };
  const Caso casos[] = {
      {"X5", "", 1},
      {"W", "S1", 4},
      {"Y3", "", 4},
      {"PI", "", 9},
      {"ES", "", 5},
      {"I", "X1", 3},
      {"II", "", 7},
      {"IE", "", 11},
      {"QA", "", 10},
      {"YS", "", 8},
      {"OA", "", 6},
      {"DA", "OT", 6},
      {"OA", "S3", 2},
      {"OA", "X2", 5},
      {"OA", "Y1", 8},
      {"DA", "ES", kAnterior},
      {"OB", "", 10},
      {"DE", "D4", 2},
      {"OE", "X0", 9},
      {"DB", "Y", 12},
      {"OB", "X3", kAnterior},
      {"OI", "S1", 6},
      {"DI", "X7", 5},
      {"DI", "Y3", 8},
      {"OI", "ES", kAnterior},
      {"JS", "RS", 6},
      {"RS", "", 6},
      {"JS", "X1", kAnterior},
      {"J", "ES", 1},
      {"J", "X4", 1},
      {"J", "RS", 6},
      {"J", "W", 4},
      {"J", "", 2},
      {"JR", "X4", 1},
      {"JR", "X5", 2},
      {"D", "I", 3},
      {"D3", "X8", 1},
      {"D", "Y", 4},
      {"D", "ES", 2},
      {"S1", "X5", 1},
      {"S1", "Y1", 4},
      {"S1", "X3", 2},
      {"S1", "ES", 2},
      {"", "", 2},
      {"M", "X1", 1},
      // Claves que ninguna fila nombra: 2 aunque la clase sea exenta.
      {"DR", "X1", 2},
      {"ON", "Y", 2},
      {"X3", "", 2},
  };
  for (const Caso& c : casos) {
    // A fresh record on every pass, so no case sees the type the previous case set.
    DETEMITIDAS d;
    d.DETEM01FACTURATIPODESGLOSE = kAnterior;
    AsignarTipoDesglose(d, c.clave, c.clase);
    // The message names both keys, because otherwise a failing row shows only the two numbers.
    EXPECT_EQ(d.DETEM01FACTURATIPODESGLOSE, c.tipo) << "clave " << c.clave << " clase " << c.clase;
  }
}

}  // namespace
