// Direcciones permitidas para los envíos: sólo https y servidores de la lista (o sus subdominios).
#include "net/Direcciones.h"

#include <gtest/gtest.h>

namespace {

TEST(Direcciones, SoloHttpsDeServidoresPermitidos) {
  // ListaServidores trims blanks, splits on commas and semicolons, and drops a leading dot, so
  // ".aeat.es" becomes "aeat.es".
  const auto lista = red::ListaServidores(" agenciatributaria.gob.es, .aeat.es;127.0.0.1 ");
  ASSERT_EQ(lista, (std::vector<std::string>{"agenciatributaria.gob.es", "aeat.es", "127.0.0.1"}));
  struct Caso {
    const char* url;
    bool permitida;
  } casos[] = {
      {"https://www1.agenciatributaria.gob.es/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP", true},
      {"https://WWW1.AgenciaTributaria.gob.es/x", true},
      {"https://agenciatributaria.gob.es/x", true},
      {"https://prewww1.aeat.es:443/wlpl/x", true},
      {"https://127.0.0.1:8443/sii", true},
      {"http://www1.agenciatributaria.gob.es/wlpl/x", false},
      {"ftp://www1.agenciatributaria.gob.es/x", false},
      {"https://agenciatributaria.gob.es.example.com/x", false},
      {"https://falsaagenciatributaria.gob.es/x", false},
      {"https://www1.agenciatributaria.gob.es@example.com/x", false},
      {"https://10.127.0.0.1/x", false},
      {"https://x.127.0.0.1/x", false},
      {"www1.agenciatributaria.gob.es/x", false},
      {"", false},
      {"https://", false},
  };
  // Only https passes, with a host equal to a listed name or ending in "." plus it, ignoring case
  // and port. Text before "@", lookalike prefixes, longer domains and names under an IP entry are
  // refused.
  for (const auto& c : casos) EXPECT_EQ(red::EsPermitida(c.url, lista), c.permitida) << c.url;
}

}  // namespace
