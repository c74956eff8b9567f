// Texto compacto de los registros: lo mismo que un std::string a ambos lados del límite de 15
// bytes, en copias, movimientos y asignaciones de sí mismo.
#include "vb/TextoCompacto.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(TextoCompacto, GuardaCualquierLongitudComoUnTexto) {
  const std::vector<std::string> casos = {"",
                                          "S",
                                          "2026",
                                          "B12345674",
                                          std::string(14, 'a'),
                                          std::string(15, 'b'),
                                          std::string(16, 'c'),
                                          "VENTAS FACTURA A-000001",
                                          "ÑANDÚ Y CÍA, S.L. — ÁGUILAS",
                                          std::string("con\0nulo", 8),
                                          std::string(5000, 'z')};
  for (const auto& c : casos) {
    vb::TextoCompacto t(c);
    EXPECT_EQ(std::string(t), c);
    EXPECT_EQ(t.size(), c.size());
    EXPECT_EQ(t.empty(), c.empty());

    vb::TextoCompacto copia = t;
    vb::TextoCompacto movido = std::move(copia);
    EXPECT_EQ(movido.Texto(), c);
    EXPECT_TRUE(copia.empty());
    // De largo a corto y al revés sobre el mismo campo.
    movido = "x";
    EXPECT_EQ(movido, "x");
    movido = c;
    EXPECT_EQ(movido, c);
    // Asignarse su propio contenido no lo pierde.
    movido = movido.Vista();
    EXPECT_EQ(movido, c);
    const auto& mismo = movido;
    movido = mismo;
    EXPECT_EQ(movido.Texto(), c);
  }
}

}  // namespace
