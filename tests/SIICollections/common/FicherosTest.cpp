// Existencia y copia de ficheros: la copia nunca deja un destino a medias.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "common/Ficheros.h"
#include "common/Programa.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace fs = std::filesystem;

namespace {

// Each test works in its own folder under the test home, so the entry count checked after failed
// copies sees only what that test created.
class FicherosTest : public prueba::PruebaConPrograma {
protected:
  // The base SetUp runs first because Carpeta() is built from Home(). The folder is created here
  // so tests can write into it at once.
  void SetUp() override {
    PruebaConPrograma::SetUp();
    fs::create_directories(Carpeta());
  }
  std::string Carpeta() { return Home().Unir("f"); }
  std::string Ruta(const std::string& r) { return Carpeta() + "/" + r; }
};

TEST_F(FicherosTest, ExisteFichero) {
  prueba::EscribirFichero(Ruta("datos/SIICG99.VXD"), "x");
  fs::create_directories(Ruta("carpeta"));
  EXPECT_TRUE(ExisteFichero(Ruta("datos/SIICG99.VXD")));
  // The lookup treats '\' as a separator and ignores letter case, so "datos\\siicg99.vxd" finds
  // the file written as "datos/SIICG99.VXD".
  EXPECT_TRUE(ExisteFichero(Ruta("datos\\siicg99.vxd"))) << "sin distinguir mayúsculas y con \\";
  EXPECT_FALSE(ExisteFichero(Ruta("carpeta")));
  EXPECT_FALSE(ExisteFichero(Ruta("datos/falta.vxd")));
  EXPECT_FALSE(ExisteFichero(""));
}

// Each source length is copied over a 200000-byte destination. Full equality afterwards shows the
// destination is cut to the source length, with no trailing 'z' left.
TEST_F(FicherosTest, CopiaEnteraSobreUnDestinoMasLargo) {
  struct {
    size_t largo;
  } casos[] = {{0}, {1}, {32767}, {65535}, {100000}};
  for (const auto& c : casos) {
    std::string datos(c.largo, '\0');
    // The byte pattern shifts every 251 bytes, so a block placed at a wrong offset would differ.
    // For example, i = 300 gives 2100 + 1 = 2101, which keeps 53 as a char.
    for (size_t i = 0; i < datos.size(); ++i) datos[i] = static_cast<char>(i * 7 + i / 251);
    prueba::EscribirFichero(Ruta("origen"), datos);
    prueba::EscribirFichero(Ruta("destino"), std::string(200000, 'z'));
    EXPECT_TRUE(CopiarFichero(Ruta("origen"), Ruta("destino"))) << c.largo;
    EXPECT_EQ(prueba::LeerFichero(Ruta("destino")), datos) << c.largo;
  }
  // After the loop, "origen" holds the 100000-byte case, and the copy creates a destination that
  // does not exist.
  EXPECT_TRUE(CopiarFichero(Ruta("origen"), Ruta("nuevo")));
  EXPECT_EQ(fs::file_size(Ruta("nuevo")), 100000u);
  EXPECT_TRUE(CopiarFichero(Ruta("origen"), Ruta("origen"))) << "sobre sí mismo no se pierde nada";
  EXPECT_EQ(fs::file_size(Ruta("origen")), 100000u);
}

TEST_F(FicherosTest, UnFalloAvisaYDejaElDestinoComoEstaba) {
  prueba::EscribirFichero(Ruta("destino"), "bueno");
  fs::create_directories(Ruta("carpeta"));
  prueba::EscribirFichero(Ruta("origen"), "datos");
  struct {
    std::string origen, destino, aviso;
  } casos[] = {
      {Ruta("falta"), Ruta("destino"), "No se ha encontrado el archivo"},
      {Ruta("carpeta"), Ruta("destino"), "Error de acceso a la ruta o el archivo"},
      {Ruta("origen"), Ruta("no/hay/carpeta"), "No se ha encontrado la ruta de acceso"},
  };
  // One box is queued per case and answered with OK, in the same order as the calls below.
  for (const auto& c : casos) ui->EsperarCaja(ui::vbOK, c.aviso);
  ElPrograma().ModoAutomatico = true;  // la caja de la copia sale también en la ejecución desatendida
  for (const auto& c : casos) {
    EXPECT_FALSE(CopiarFichero(c.origen, c.destino)) << c.aviso;
  }
  // Each failure shows exactly one box, but only the first box's title and icon are checked.
  ASSERT_EQ(ui->cajas.size(), 3u);
  EXPECT_EQ(ui->cajas[0].titulo, "Velmorix");
  EXPECT_EQ(ui->cajas[0].icono, ui::vbInformation);
  EXPECT_EQ(prueba::LeerFichero(Ruta("destino")), "bueno");
  // Only "destino", "carpeta" and "origen" may remain, so a failed copy leaves no temporary file
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(Carpeta()), fs::directory_iterator{}), 3)
      << "sin provisionales sueltos";
}

TEST_F(FicherosTest, OrigenOcupadoSeReintentaYAcabaEnFalseSinAviso) {
  prueba::EscribirFichero(Ruta("origen"), "datos");
  prueba::EscribirFichero(Ruta("destino"), "bueno");
  // Otro proceso escribe el origen: tiene un cerrojo de escritura sobre todo el fichero.
  int fd = ::open(Ruta("origen").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // A zero l_start and l_len lock the whole file. An open-file-description lock conflicts even
  // with this same process, which a classic POSIX record lock would not.
  struct flock cerrojo {};
  cerrojo.l_type = F_WRLCK;
  cerrojo.l_whence = SEEK_SET;
  ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &cerrojo), 0);
  EXPECT_FALSE(CopiarFichero(Ruta("origen"), Ruta("destino")));
  EXPECT_EQ(prueba::LeerFichero(Ruta("destino")), "bueno");
  ::close(fd);
  // Closing the only descriptor releases the lock.
  EXPECT_TRUE(CopiarFichero(Ruta("origen"), Ruta("destino")));  // libre: se copia
  EXPECT_EQ(prueba::LeerFichero(Ruta("destino")), "datos");
}

TEST_F(FicherosTest, LaCopiaConservaLosPermisosDelDestinoYSigueLosEnlaces) {
  prueba::EscribirFichero(Ruta("origen"), "nuevo");
  prueba::EscribirFichero(Ruta("real"), "viejo");
  fs::permissions(Ruta("real"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(Ruta("real"), Ruta("enlace"));
  // "ENLACE" reaches "enlace" regardless of case, and the copy writes through the link into
  // "real".
  EXPECT_TRUE(CopiarFichero(Ruta("origen"), Ruta("ENLACE")));
  EXPECT_TRUE(fs::is_symlink(Ruta("enlace")));
  EXPECT_EQ(prueba::LeerFichero(Ruta("real")), "nuevo");
  // "real" keeps its owner-only read/write permissions, not those of the source.
  EXPECT_EQ(fs::status(Ruta("real")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
