// Descripciones de los códigos SII.
#include <gtest/gtest.h>

#include "common/DescripcionesSII.h"
#include "common/Programa.h"
#include "vb/Texto.h"

TEST(DescripcionesSII, ListasComoTextosSeparadosPorComas) {
  ReiniciarPrograma();
  CargarDescripcionesSII();
  CargarDescripcionesSII();  // otra vez: los mismos textos, no el doble
  const Programa& p = ElPrograma();
  EXPECT_EQ(p.ListasDescripcionSII(8).Text(), ",S Por Sustitución,I Por Diferencias,");
  auto trozos = vb::Split(p.ListasDescripcionSII(8).Text(), ",");
  EXPECT_EQ(trozos, (std::vector<std::string>{"", "S Por Sustitución", "I Por Diferencias", ""}));
  const std::string& lista1 = p.ListasDescripcionSII(1).Text();
  EXPECT_EQ(lista1.rfind("F1 Factura,", 0), 0u);
  EXPECT_TRUE(lista1.ends_with(",F4 Asiento resumen de facturas,"));
  // Elementos por lista (las listas 5 a 8 llevan además el vacío del principio).
  const size_t elementos[] = {9, 12, 16, 12, 4, 7, 7, 3};
  for (long k = 1; k <= 8; ++k)
    EXPECT_EQ(vb::Split(p.ListasDescripcionSII(k).Text(), ",").size() - 1, elementos[k - 1]) << k;
  EXPECT_TRUE(p.ListasDescripcionSII(2).Contains("error fundado enderecho)"));
  EXPECT_TRUE(p.ListasDescripcionSII(2).Contains(",LC Aduana – Liquidación complementaria,"));
  EXPECT_TRUE(p.ListasDescripcionSII(3).Contains(",16 Primer semestre 2017,"));
  ReiniciarPrograma();
}
