// Fichero escrito por un provisional: sustituir o crear sólo si no existe, sin restos.
#include "files/FicheroAtomico.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/Entorno.h"
#include "support/Errores.h"

namespace {

// Ficheros de la carpeta (los provisionales que quedaran aparecerían aquí).
size_t Ficheros(const prueba::CarpetaTemporal& t) {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator(t.Ruta())) n += e.is_regular_file() ? 1 : 0;
  return n;
}

}  // namespace

TEST(FicheroAtomico, ConfirmarSustituyeYConfirmarNuevoNunca) {
  prueba::CarpetaTemporal t;
  const std::string ruta = t.Unir("m.xml");
  {
    rutas::FicheroAtomico f(ruta);
    f.Escribir("uno");
    f.ConfirmarNuevo();
  }
  EXPECT_EQ(prueba::LeerFichero(ruta), "uno");
  // Otro con el mismo nombre: error 58, el primero queda y el provisional no.
  EXPECT_EQ(prueba::NumeroError([&] {
              rutas::FicheroAtomico f(ruta);
              f.Escribir("dos");
              f.ConfirmarNuevo();
            }),
            vb::errFicheroExiste);
  EXPECT_EQ(prueba::LeerFichero(ruta), "uno");
  EXPECT_EQ(Ficheros(t), 1u);
  rutas::EscribirFicheroAtomico(ruta, "tres");
  EXPECT_EQ(prueba::LeerFichero(ruta), "tres");
  EXPECT_EQ(Ficheros(t), 1u);
}
