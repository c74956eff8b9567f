// Estados miembros de la UE.
#include <gtest/gtest.h>

#include "common/PaisesUE.h"
#include "common/Programa.h"

// Membership is looked up by the exact code: "X" or "", with no trimming or uppercasing.
TEST(PaisesUE, PertenenciaExactaSinRecortarNiPasarAMayusculas) {
  ReiniciarPrograma();
  InicializarPaisesUE();
  const std::pair<const char*, const char*> casos[] = {
      {"FR", "X"}, {"ES", "X"}, {"GR", "X"}, {"HR", "X"}, {"SK", "X"}, {"EL", ""},
      {"GB", ""},  {"XI", ""},  {"fr", ""},  {"F ", ""},  {" FR", ""},
  };
  for (const auto& [codigo, esperado] : casos) EXPECT_EQ(EsPaisUE(codigo), esperado) << codigo;
  // Los huecos vacíos (0, 12, 29, 30) hacen que un código vacío cuente.
  EXPECT_EQ(EsPaisUE(""), "X");
  ReiniciarPrograma();
}

TEST(PaisesUE, TablasPorIndice) {
  ReiniciarPrograma();
  InicializarPaisesUE();
  // A second initialisation must leave the same tables.
  InicializarPaisesUE();  // otra vez: lo mismo
  const Programa& p = ElPrograma();
  int miembros = 0;
  // Indices 0 to 30 hold 27 codes.
  for (long i = 0; i <= 30; ++i)
    if (!p.PaisesUE(i).empty()) ++miembros;
  EXPECT_EQ(miembros, 27);
  EXPECT_EQ(p.PaisesUE(1), "AT");
  EXPECT_EQ(p.PaisesUE(9), "ES");
  EXPECT_EQ(p.PaisesUE(12), "");
  EXPECT_EQ(p.PaisesUE(13), "GR");
  EXPECT_EQ(p.PaisesUE(28), "SK");
  EXPECT_EQ(p.CodigosPaises(1), "AD");
  EXPECT_EQ(p.CodigosPaises(257), "ZW");
  EXPECT_EQ(p.CodigosPaises(258), "GB");
  // Entries 1 to 257 are strictly ascending; entry 258, "GB", falls outside that order.
  for (long i = 2; i <= 257; ++i) EXPECT_LT(p.CodigosPaises(i - 1), p.CodigosPaises(i)) << i;
  ReiniciarPrograma();
}
