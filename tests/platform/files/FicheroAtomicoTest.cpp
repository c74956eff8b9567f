// Fichero escrito por un provisional: sustituir o crear sólo si no existe, sin restos.
#include "files/FicheroAtomico.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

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

// Las carpetas que crea el programa son sólo del usuario aunque lo arranque un programador de tareas
// con máscara 022; una que ya estaba no se toca y un fichero en su sitio es un error.
TEST(FicheroAtomico, CarpetaPrivadaConTodasSusCarpetasDeArriba) {
  prueba::CarpetaTemporal t;
  const mode_t antes = ::umask(022);
  std::error_code ec;
  const std::string honda = (std::filesystem::path(t.Ruta()) / "a" / "b" / "c").string() + "/";
  EXPECT_TRUE(rutas::CrearCarpetaPrivada(honda, ec)) << ec.message();
  for (const char* c : {"a", "a/b", "a/b/c"})
    EXPECT_EQ(std::filesystem::status(std::filesystem::path(t.Ruta()) / c).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all)
        << c;
  std::filesystem::permissions(std::filesystem::path(t.Ruta()) / "a", std::filesystem::perms::owner_all | std::filesystem::perms::group_read);
  EXPECT_TRUE(rutas::CrearCarpetaPrivada((std::filesystem::path(t.Ruta()) / "a").string(), ec));
  EXPECT_TRUE((std::filesystem::status(std::filesystem::path(t.Ruta()) / "a").permissions() & std::filesystem::perms::group_read) !=
              std::filesystem::perms::none);
  std::ofstream(std::filesystem::path(t.Ruta()) / "fichero") << "x";
  EXPECT_FALSE(rutas::CrearCarpetaPrivada((std::filesystem::path(t.Ruta()) / "fichero" / "dentro").string(), ec));
  EXPECT_TRUE(ec);
  ::umask(antes);
}
