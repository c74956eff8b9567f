// El número con que se presenta una recibida: el corto, el extendido cuando no cabe en el corto, y
// nunca un número en blanco si el libro lo tiene en alguno de los dos campos.
#include "host/NumeroFactura.h"

#include <gtest/gtest.h>

namespace {

TEST(NumeroFactura, RecibidaConSuNumeroEnElCampoQueLoTiene) {
  struct Caso {
    const char* serie;
    const char* corto;
    const char* extendida;
    const char* esperado;
  };
  const Caso casos[] = {
      {"", "F-1", "F-1", "F-1"},
      {"A", " 10 ", "", "A 10"},
      {"", "1234567890123456", "EXTENDIDO-DE-17-C", "EXTENDIDO-DE-17-C"},  // 17: no cabe en el corto
      {"", "CORTO", "EXTENDIDO-16-CAR", "CORTO"},                          // 16: manda el corto
      // El número sólo en el extendido (el corto en blanco) sigue siendo el número de la factura.
      {"", "", "EXT-0001", "EXT-0001"},
      {"B", "  ", " EXT-0002 ", "B EXT-0002"},
      {"", "", "", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.corto) + "|" + c.extendida);
    EXPECT_EQ(libroiva::NumeroFacturaRecibida(c.serie, c.corto, c.extendida), c.esperado);
  }
}

}  // namespace
