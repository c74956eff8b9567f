// Las tres reglas de alta de las colecciones de registros ante una clave repetida.
#include "common/ColeccionesRegistros.h"

#include <gtest/gtest.h>

#include "vb/VbError.h"

namespace {

TEST(ColeccionesRegistros, SeCreanAlPrimerAltaYCadaReglaTrataLaClaveRepetidaASuManera) {
  std::shared_ptr<vb::Collection> c;
  colecciones::Añadir(c, vb::Variant("a"), "K1");
  ASSERT_TRUE(c);
  // Sin repetidos: el error de la colección llega a quien llama.
  try {
    colecciones::Añadir(c, vb::Variant("b"), "k1");
    FAIL();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), vb::errClaveRepetida);
  }
  // Se pasa por alto: se queda el primero.
  EXPECT_FALSE(colecciones::AñadirSiNoEsta(c, vb::Variant("b"), "K1"));
  EXPECT_EQ(c->Item("K1").ComoTexto(), "a");
  EXPECT_TRUE(colecciones::AñadirSiNoEsta(c, vb::Variant("b"), "K2"));
  // Se anulan los dos; un tercero entra.
  EXPECT_FALSE(colecciones::AñadirAnulandoRepetidos(c, vb::Variant("c"), "k2"));
  EXPECT_FALSE(c->Contiene("K2"));
  EXPECT_TRUE(colecciones::AñadirAnulandoRepetidos(c, vb::Variant("d"), "K2"));
  EXPECT_EQ(c->Count(), 2);
}

}  // namespace
