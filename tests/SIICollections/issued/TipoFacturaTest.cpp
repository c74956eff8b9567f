// Tipo de factura por clave de operación.
#include <gtest/gtest.h>

#include "issued/TipoFactura.h"

namespace {

TEST(TipoFacturaPorClaveOperacion, TablaDeClavesYClases) {
  struct Caso {
    const char* clave;
    const char* clase;
    bool contado;
    const char* tipo;
  };
  const Caso casos[] = {
      {"A", "", false, "F4"},
      {"AJ", "S1", false, ""},
      {"B", "", false, "F3"},
      {"JB", "", true, "F3"},
      {"O", "D1", false, "F3"},
      {"J", "", false, "F2"},
      {"JE", "S2", false, "F2"},
      {"JS", "RS", false, "F2"},
      {"JS", "D2", false, "R2"},
      {"JS", "", false, "F1"},
      {"S1", "X1", false, "R1"},
      {"S1", "", true, "R5"},
      {"D2", "", false, "R2"},
      {"D3", "", true, "R5"},
      {"DB", "", false, "R4"},
      {"KS", "", true, "R5"},
      {"S5", "", false, "R5"},
      {"JR", "", false, "R5"},
      // Claves que dejan decidir a la clase; la marca de contado no cuenta.
      {"S", "S2", true, "R2"},
      {"S", "X1", false, "F1"},
      {"", "D", false, "R4"},
      {"", "", false, "F1"},
      {"R", "KS", true, "R4"},
      {"RS", "RS", false, "F1"},
      {"X8", "D5", false, "R5"},
      // Claves fuera de la tabla: "F1" sin mirar la clase.
      {"YS", "D1", false, "F1"},
      {"ES", "S1", false, "F1"},
      {"X3", "D3", true, "F1"},
      {"ZZ", "D1", false, "F1"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TipoFacturaPorClaveOperacion(c.clave, c.clase, c.contado), c.tipo)
        << "clave " << c.clave << " clase " << c.clase << " contado " << c.contado;
}

}  // namespace
