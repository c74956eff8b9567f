// Creación de carpetas con las que faltan por encima.
#include <gtest/gtest.h>

#include <filesystem>

#include "shared/CrearDirectorio.h"
#include "support/Entorno.h"

namespace fs = std::filesystem;

TEST(CrearDirectorio, CreaLasQueFaltanDeArribaAbajo) {
  prueba::CarpetaTemporal t;
  CrearDirectorio(t.Ruta() + "\\a\\b\\c\\");
  EXPECT_TRUE(fs::is_directory(t.Unir("a/b/c")));
  CrearDirectorio(t.Ruta() + "/a/b/c");  // existente, con o sin barra: no cambia nada
  EXPECT_TRUE(fs::is_directory(t.Unir("a/b/c")));
}

TEST(CrearDirectorio, UnFicheroConEseNombreNoSeToca) {
  prueba::CarpetaTemporal t;
  prueba::EscribirFichero(t.Unir("f"), "x");
  CrearDirectorio(t.Unir("f"));
  EXPECT_TRUE(fs::is_regular_file(t.Unir("f")));
  CrearDirectorio(t.Unir("f/dentro"));  // imposible: no se informa
  EXPECT_FALSE(fs::exists(t.Unir("f/dentro")));
}
