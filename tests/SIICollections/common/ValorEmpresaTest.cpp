// Entradas del fichero de empresa: resultados byte a byte de la escritura, la lectura y la clave
// entera (una clave no coincide con otra que la contiene).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "common/FicheroEmpresa.h"
#include "common/Programa.h"
#include "common/ValorEmpresa.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Each test works on EMP01.VXT under the home's datos folder; the path is only set here, and each
// test creates the file itself.
class ValorEmpresaTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    ruta = Home().Unir("datos/EMP01.VXT");
  }
  // Fichero con la cabecera del constructor y la parte de texto dada tal cual.
  void Fichero(const std::string& textoParte) {
    // Writes the header built for company 01 with NIF B12345678, then the given bytes unchanged,
    // so each case controls exactly what follows the header.
    prueba::EscribirFichero(ruta, FicheroEmpresa().Numero("01").Nif("B12345678").Cabecera() + textoParte);
  }
  // Returns only what lies past kCabeceraEmpresa, so comparisons ignore the header.
  std::string Texto() { return prueba::LeerFichero(ruta).substr(kCabeceraEmpresa); }
  std::string ruta;
};

// A 1000-byte file starting with "01" is shorter than the header: writing appends 24 blanks to
// reach 1024 bytes, then starts the text part with the new line and the 0x1A end mark.
TEST_F(ValorEmpresaTest, EscribirEnUnFicheroDeMilBytesRellenaLaCabeceraConBlancos) {
  std::string mil(1000, 'h');
  mil[0] = '0';
  mil[1] = '1';
  prueba::EscribirFichero(ruta, mil);
  // The key is stored uppercase, and the read with a differently cased key still finds it.
  GrabarValorEmpresa("clave", "7", ruta);
  EXPECT_EQ(prueba::LeerFichero(ruta), mil + std::string(24, ' ') + "CLAVE=7\r\n\x1a");
  EXPECT_EQ(LeerValorEmpresa("Clave", "", ruta), "7");
}

// Whenever the text part shrinks, NUL bytes fill it back to its previous length: shortening
// LARGA's value from ten characters to one leaves 9 NULs, and dropping "A=1\r\n" or the second
// "K=2\r\n" leaves 5.
TEST_F(ValorEmpresaTest, CasosDeEscrituraByteAByte) {
  struct Caso {
    const char* nombre;
    std::string antes;  // parte de texto
    const char* clave;
    const char* valor;
    std::string despues;
  } casos[] = {
      {"sustituye en su sitio y conserva lo demás", "A=1\r\nClave=viejo\r\nB=2\r\n\x1a", "clave", "nuevo",
       "A=1\r\nCLAVE=nuevo\r\nB=2\r\n\x1a"},
      {"añade al final", "A=1\r\n\x1a", "NUEVA", "x", "A=1\r\nNUEVA=x\r\n\x1a"},
      {"acorta: NUL hasta la longitud anterior", "A=1\r\nLARGA=0123456789\r\n\x1a", "LARGA", "9",
       "A=1\r\nLARGA=9\r\n\x1a" + std::string(9, '\0')},
      {"valor vacío: quita la línea", "A=1\r\nB=2\r\n\x1a", "A", "", "B=2\r\n\x1a" + std::string(5, '\0')},
      {"dos líneas de la misma clave: queda la primera", "K=1\r\nX=0\r\nK=2\r\n\x1a", "X", "5",
       "K=1\r\nX=5\r\n\x1a" + std::string(5, '\0')},
      {"quita líneas sin '=' o con valor vacío y recorta blancos", "  A=1  \r\nbasura\r\nV=\r\n\x1a\0\0"s, "B", "2",
       "A=1\r\nB=2\r\n\x1a" + std::string(13, '\0')},
  };
  // Each case rewrites the whole file first, so no case sees what the previous one wrote.
  for (const auto& c : casos) {
    Fichero(c.antes);
    GrabarValorEmpresa(c.clave, c.valor, ruta);
    EXPECT_EQ(Texto(), c.despues) << c.nombre;
    // Only the text part changes: the header bytes must match the freshly built one.
    EXPECT_EQ(prueba::LeerFichero(ruta).substr(0, kCabeceraEmpresa), FicheroEmpresa().Numero("01").Nif("B12345678").Cabecera())
        << c.nombre << ": la cabecera no cambia";
  }
}

// An empty value removes the entry instead of storing "IvaporEmpresa=", so the read falls back to
// its default while the other entry survives.
TEST_F(ValorEmpresaTest, ValorVacioQuitaLaEntradaYLaLecturaDaElValorPorOmision) {
  FicheroEmpresa().Entrada("IvaporEmpresa", "1").Entrada("NombreFiscal", "Ferretería Núñez").Escribir(ruta);
  GrabarValorEmpresa("IvaporEmpresa", "", ruta);
  EXPECT_EQ(LeerValorEmpresa("IvaporEmpresa", "no", ruta), "no");
  EXPECT_EQ(LeerValorEmpresa("NOMBREFISCAL", "", ruta), "Ferretería Núñez");
}

// Una clave sólo es la clave entera al principio de una línea: escribir "NIF" no pisa
// "NIFREPRESENTANTE" ni se pierde detrás de "ANIF", y leer "NIF" no devuelve el valor de "ANIF".
TEST_F(ValorEmpresaTest, UnaClaveSoloCoincideConLaClaveEntera) {
  // Three keys sharing letters with NIF, in an order where a substring search would hit the wrong
  // line first.
  Fichero("NIFREPRESENTANTE=R1\r\nANIF=X\r\nNIF=Y\r\n\x1a");
  EXPECT_EQ(LeerValorEmpresa("NIF", "", ruta), "Y");
  EXPECT_EQ(LeerValorEmpresa("nifrepresentante", "", ruta), "R1");

  // Only the exact NIF line is replaced in place; the other two are untouched.
  GrabarValorEmpresa("NIF", "Z", ruta);
  EXPECT_EQ(Texto(), "NIFREPRESENTANTE=R1\r\nANIF=X\r\nNIF=Z\r\n\x1a");

  // Here NIF appears only inside another key and inside a value, so writing it must append a new
  // line rather than edit either.
  Fichero("ANIF=X\r\nA=NIF=3\r\n\x1a");
  GrabarValorEmpresa("NIF", "N", ruta);
  EXPECT_EQ(Texto(), "ANIF=X\r\nA=NIF=3\r\nNIF=N\r\n\x1a");
  EXPECT_EQ(LeerValorEmpresa("NIF", "", ruta), "N");
  EXPECT_EQ(LeerValorEmpresa("ANIF", "", ruta), "X");
}

// The file holds Windows-1252 bytes; reads match keys ignoring case and return the value as UTF-8
// with its blanks kept, while an empty value counts as absent.
TEST_F(ValorEmpresaTest, LecturaSinDistinguirMayusculasYConElValorComoEsta) {
  Fichero("nombrefiscal=Ana P\xe9rez \r\nIVAPOREMPRESA=1\r\nPEQUE\xd1OEMPRESARIO= 1\r\nVACIA=\r\n\x1a");
  struct {
    const char* clave;
    const char* esperado;
  } casos[] = {
      {"IvaporEmpresa", "1"},
      {"NombreFiscal", "Ana P\xc3\xa9rez "},  // conserva mayúsculas y blancos
      {"pequeñoempresario", " 1"},
      {"VACIA", "omision"},
      {"FALTA", "omision"},
  };
  for (const auto& c : casos) EXPECT_EQ(LeerValorEmpresa(c.clave, "omision", ruta), c.esperado) << c.clave;
}

// A last line without CRLF is not read, so its key yields the default; a file with only the header
// has no entries at all.
TEST_F(ValorEmpresaTest, UltimaLineaSinCrLfDaElValorPorOmision) {
  Fichero("A=1\r\nULTIMA=2");
  EXPECT_EQ(LeerValorEmpresa("ULTIMA", "def", ruta), "def");
  EXPECT_EQ(LeerValorEmpresa("A", "def", ruta), "1");
  Fichero("");
  EXPECT_EQ(LeerValorEmpresa("A", "def", ruta), "def");  // 1024 bytes: sin entradas
}

// The key is uppercased and both key and value are converted to Windows-1252 (ñ becomes 0xD1 and
// 0xF1), while the value keeps its case.
TEST_F(ValorEmpresaTest, TextoWindows1252EnElFichero) {
  FicheroEmpresa().Escribir(ruta);
  GrabarValorEmpresa("PequeñoEmpresario", "Peña", ruta);
  EXPECT_EQ(Texto(), "PEQUE\xd1OEMPRESARIO=Pe\xf1" "a\r\n\x1a");
  EXPECT_EQ(LeerValorEmpresa("pequeñoempresario", "", ruta), "Peña");
}

// With an empty path the open company's file is used, and its path is written back into the string
// passed in.
TEST_F(ValorEmpresaTest, RutaVaciaEsLaEmpresaAbiertaYQuienLlamaLaVe) {
  FicheroEmpresa().Escribir(ruta);
  ElPrograma().RutaEmpresaActiva = ruta;
  std::string usada;
  GrabarValorEmpresa("CriteriodeCaja", "1", usada);
  EXPECT_EQ(usada, ruta);
  EXPECT_EQ(LeerValorEmpresa("CRITERIODECAJA"), "1");
}

// A missing file shows a critical box titled "Velmorix SII" and returns an empty string, not the
// default.
TEST_F(ValorEmpresaTest, SinFicheroAvisaEnPantallaYDevuelveVacio) {
  ui->EsperarCaja(ui::vbOK, "Ha ocurrido un error al intentar localizar la empresa de Velmorix.");
  EXPECT_EQ(LeerValorEmpresa("NIF", "def", ruta), "");
  ASSERT_EQ(ui->cajas.size(), 1u);
  EXPECT_EQ(ui->cajas[0].titulo, "Velmorix SII");
  EXPECT_EQ(ui->cajas[0].icono, ui::vbCritical);

  // In automatic mode no box appears, a write does not create the missing file, and each failed
  // attempt adds one line to the run log: two here.
  ElPrograma().ModoAutomatico = true;  // desatendida: sin caja
  EXPECT_EQ(LeerValorEmpresa("NIF", "def", ""), "");
  GrabarValorEmpresa("NIF", "1", ruta);
  EXPECT_FALSE(fs::exists(ruta));
  // El informe de la ejecución lo dice, una línea por intento.
  const std::string linea =
      "Apertura Programa\tHa ocurrido un error al intentar localizar la empresa de Velmorix, la presentación "
      "automática puede no haberse realizado.\r\n";
  EXPECT_EQ(ElPrograma().RegistroEjecucion.Text(), linea + linea);
}

TEST_F(ValorEmpresaTest, LaReescrituraSustituyeElFicheroDeUnaVez) {
  FicheroEmpresa().Entrada("A", "1").Escribir(ruta);
  // Non-default permissions, so the check below shows they are carried to the replacement file.
  fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const std::string viejo = prueba::LeerFichero(ruta);
  // Quien tenía abierto el fichero antes de la escritura sigue leyendo el viejo entero: la
  // escritura crea otro fichero y lo pone en su lugar; una escritura en el sitio cambiaría lo que
  // este descriptor lee.
  const int abierto = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(abierto, 0);
  struct stat antes {};
  ASSERT_EQ(::fstat(abierto, &antes), 0);
  GrabarValorEmpresa("B", "2", ruta);
  EXPECT_EQ(Texto(), "A=1\r\nB=2\r\n\x1a");
  // Room for 16 extra bytes, so a descriptor that saw the file grow would read more than the old
  // contents.
  std::string leido(viejo.size() + 16, '\0');
  const ssize_t n = ::pread(abierto, leido.data(), leido.size(), 0);
  ::close(abierto);
  ASSERT_GE(n, 0);
  leido.resize(static_cast<size_t>(n));
  EXPECT_EQ(leido, viejo);
  struct stat despues {};
  ASSERT_EQ(::stat(ruta.c_str(), &despues), 0);
  // A new inode under the same name shows the file was replaced rather than rewritten in place.
  EXPECT_NE(despues.st_ino, antes.st_ino) << "el nombre apunta a un fichero nuevo";
  EXPECT_EQ(fs::status(ruta).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "se conservan los permisos";
  // The only file left in the folder must be the company file itself.
  int ficheros = 0;
  for (auto& e : fs::directory_iterator(fs::path(ruta).parent_path())) {
    (void)e;
    ++ficheros;
  }
  EXPECT_EQ(ficheros, 1) << "no queda ningún provisional";
}

// A CR/LF in the value or an '=' in the key would add or split lines; both writes are refused and
// the file stays byte-identical.
TEST_F(ValorEmpresaTest, ClaveOValorQueRomperianElFicheroNoSeEscriben) {
  FicheroEmpresa().Entrada("A", "1").Escribir(ruta);
  const std::string antes = prueba::LeerFichero(ruta);
  GrabarValorEmpresa("A", "1\r\nB=2", ruta);
  GrabarValorEmpresa("X=Y", "1", ruta);
  EXPECT_EQ(prueba::LeerFichero(ruta), antes);
}

}  // namespace
