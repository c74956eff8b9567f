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

// Un fichero que otra librería escribe por su nombre (hojas de cálculo, PDF) o que una copia anterior
// dejó legible por todos queda sólo del usuario, con máscara 022 o sin máscara; su contenido no cambia.
TEST(FicheroAtomico, FicheroPrivadoConCualquierMascara) {
  namespace fs = std::filesystem;
  prueba::CarpetaTemporal t;
  for (const mode_t mascara : {mode_t{022}, mode_t{0}}) {
    const mode_t antes = ::umask(mascara);
    const fs::path nuevo = fs::path(t.Ruta()) / ("nuevo" + std::to_string(mascara));
    const fs::path viejo = fs::path(t.Ruta()) / ("viejo" + std::to_string(mascara));
    std::ofstream(viejo) << "datos";
    fs::permissions(viejo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(rutas::FicheroPrivado(nuevo.string()));
    EXPECT_TRUE(rutas::FicheroPrivado(viejo.string()));
    ::umask(antes);
    for (const fs::path& f : {nuevo, viejo})
      EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write) << f;
    EXPECT_EQ(fs::file_size(nuevo), 0u);
    EXPECT_EQ(fs::file_size(viejo), 5u);
  }
  EXPECT_FALSE(rutas::FicheroPrivado((fs::path(t.Ruta()) / "falta" / "f").string()));
}
