// Texto de los GUID.
#include "com/Identidad.h"

#include <gtest/gtest.h>

// Braced or bare, upper or lower case hex, both print as braced upper case; empty text, a short
// last group, a wrong separator or a non-hex digit give no value.
TEST(Guid, TextoDeIdaYVuelta) {
  struct Caso {
    const char* texto;
    const char* esperado;  // nullptr: no es un GUID
  };
  const Caso casos[] = {
      {"{AC617071-9A16-421C-9789-C4F6C2288827}", "{AC617071-9A16-421C-9789-C4F6C2288827}"},
      {"ac617071-9a16-421c-9789-c4f6c2288827", "{AC617071-9A16-421C-9789-C4F6C2288827}"},
      {"", nullptr},
      {"{AC617071-9A16-421C-9789-C4F6C228882}", nullptr},
      {"{AC617071+9A16-421C-9789-C4F6C2288827}", nullptr},
      {"{AC617071-9A16-421C-9789-C4F6C228882G}", nullptr},
  };
  for (const auto& c : casos) {
    auto g = com::Guid::DesdeTexto(c.texto);
    if (!c.esperado) {
      EXPECT_FALSE(g) << c.texto;
      continue;
    }
    ASSERT_TRUE(g) << c.texto;
    EXPECT_EQ(g->Texto(), c.esperado);
    // Both valid cases start with the same digits, so the first byte is 0xAC.
    EXPECT_EQ(g->octetos[0], 0xAC);
  }
  // De throws std::logic_error on bad text, whereas DesdeTexto returns an empty result.
  EXPECT_THROW(com::Guid::De("x"), std::logic_error);
}
