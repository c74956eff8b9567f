// Informes del anfitrión: carpeta PDF por empresa, listados a PDF y a texto por el mismo camino
// que HostUtilities.PrintListing, rutas de informe y versiones de ficheros de programa.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "host/Instalacion.h"
#include "hostreports/HostReports.h"
#include "hostreports/VersionFichero.h"
#include "hostutilities/HostUtilities.h"
#include "support/Entorno.h"
#include "support/Pdf.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;

namespace {

class HostReportsTest : public prueba::PruebaConEntorno {
protected:
  std::string Datos() { return UtilidadesHost().DataFolder(""); }
  long ErrorDe(const std::function<void()>& f) {
    try {
      f();
    } catch (const vb::VbError& e) {
      return e.Numero();
    }
    return 0;
  }
};

const char* kCabeceras = "Cliente,Nombre,Fecha,Nº Orden,Asiento,Mensaje";
const char* kFormatos = "20,0,5,0,0,0";

TEST_F(HostReportsTest, CarpetaPdfSegunEmpresaActivaYPorEmpresa) {
  HostReports r;
  struct Caso {
    const char* activo;      // nullptr: sin ajuste
    const char* porEmpresa;  // nullptr: sin ajuste (vale "0")
    const char* esperada;    // relativa a la carpeta de datos
  } casos[] = {
      {"C:\\Velmorix\\Datos\\EMPRESA01.VXT", nullptr, "PDF/EMPRESA01/"},
      {"/srv/velmorix/datos/Demo Empresa.vxt", "0", "PDF/Demo Empresa/"},
      {"/srv/velmorix/datos/Demo Empresa.vxt", "1", "PDF/"},
      {"/srv/velmorix/datos/Demo Empresa.vxt", " 0", "PDF/"},  // sólo "0" exacto
      {nullptr, nullptr, "PDF/"},
  };
  for (auto& c : casos) {
    ReiniciarUtilidadesHost();
    for (const char* f : {"settings.db", "settings.db-wal", "settings.db-shm"}) fs::remove(instalacion::Ruta(f));
    if (c.activo) UtilidadesHost().SaveSetting("ACTIVE", c.activo, "", "");
    if (c.porEmpresa) UtilidadesHost().SaveSetting("POREMPRESA", c.porEmpresa, "PDF", "");
    EXPECT_EQ(r.CarpetaPdf(), Datos() + c.esperada) << (c.activo ? c.activo : "-") << " / " << (c.porEmpresa ? c.porEmpresa : "-");
  }
}

TEST_F(HostReportsTest, SalidaPdfEscribeElFicheroDondeLoBuscanLosLlamadores) {
  UtilidadesHost().SaveSetting("ACTIVE", "/srv/velmorix/datos/EMPRESA01.VXT", "", "");
  std::string cuerpo = "\t\t\t\t\t*AVISO: Incidencia a tener en cuenta\r\n\r\n4300001\tCLIENTE UNO\t14/03/25\t12\t345\tAVISO: x\r\n";
  HostReports r;
  std::string ruta = r.PrintListing(5, "Incidencias Emitidas", cuerpo, "14/03/2025", kCabeceras, kFormatos,
                                    "10,25,10,6,25,25", "", 99, "");
  // DataFolder + "PDF" + "\" + empresa + "\Incidencias Emitidas" + ".pdf", escrito al volver.
  EXPECT_EQ(ruta, Datos() + "PDF/EMPRESA01/Incidencias Emitidas.pdf");
  ASSERT_TRUE(fs::is_regular_file(ruta));
  EXPECT_EQ(prueba::PaginasDePdf(ruta), 1);
  EXPECT_NE(prueba::TextoDePdf(ruta).find("CLIENTE UNO"), std::string::npos);
  EXPECT_TRUE(ui->listados.empty());

  // HostUtilities.PrintListing usa el mismo camino.
  std::string otra = UtilidadesHost().PrintListing(1, "Incidencias Recibidas", cuerpo, "14/03/2025", kCabeceras, kFormatos,
                                                   "", "", 99, "");
  EXPECT_EQ(otra, Datos() + "PDF/EMPRESA01/Incidencias Recibidas.pdf");
  EXPECT_TRUE(fs::is_regular_file(otra));
}

TEST_F(HostReportsTest, NombreQueSoloDifiereEnMayusculasSeReutiliza) {
  UtilidadesHost().SaveSetting("POREMPRESA", "1", "PDF", "");
  // Quien lo busca escribe "Cobros En Metálico"; si ya hay uno así, se sustituye ese.
  std::string previo = Datos() + "PDF/Datos Presentados Cobros En Metálico.pdf";
  prueba::EscribirFichero(previo, "viejo");
  std::string ruta = HostReports().PrintListing(5, "Datos Presentados Cobros en Metálico", "B12345674\tUNO\r\n", "14/03/2025",
                                                "Nif,Nombre", "0,0", "", "", 99, "");
  EXPECT_EQ(ruta, previo);
  EXPECT_EQ(prueba::LeerFichero(previo).substr(0, 5), "%PDF-");
  int ficheros = 0;
  for (auto& e : fs::directory_iterator(Datos() + "PDF")) ficheros += e.is_regular_file();
  EXPECT_EQ(ficheros, 1);
}

TEST_F(HostReportsTest, PantallaTextoYErrores) {
  HostReports r;
  // Salida 1: el visor.
  EXPECT_EQ(r.PrintListing(1, "Detalles de la Incidencia(s)", "43\tA\tAVISO\r\n", "14/03/2025", "Cliente,Nombre,Mensaje",
                           "20,0,0", "10,25,900", "", 1, ""),
            "");
  ASSERT_EQ(ui->listados.size(), 1u);
  EXPECT_EQ(ui->listados[0].titulo, "Detalles de la Incidencia(s)");

  // Modo 4: fichero de texto en la carpeta de informes, abierto en el escritorio.
  UtilidadesHost().SaveSetting("ACTIVE", "/d/EMPRESA01.VXT", "", "");
  std::string txt = r.PrintListing(4, "EMPRESA01", "B12345674\tUNO\t1234,5\r\n", "14/03/2025", "Nif,Nombre,Base", "0,0,3", "",
                                   "", 1, "");
  EXPECT_EQ(txt, Datos() + "PDF/EMPRESA01/EMPRESA01.txt");
  ASSERT_EQ(ui->abiertos.size(), 1u);
  EXPECT_EQ(ui->abiertos[0], txt);
  std::string contenido = prueba::LeerFichero(txt);
  EXPECT_NE(contenido.find("Nif        Nombre      Base"), std::string::npos) << contenido;
  EXPECT_NE(contenido.find("B12345674  UNO     1.234,50"), std::string::npos) << contenido;
  EXPECT_EQ(ui->listados.size(), 1u);
  // Si no hay con qué abrirlo, se muestra en el visor.
  ui->aperturaCorrecta = false;
  r.PrintListing(4, "EMPRESA01", "B12345674\tUNO\r\n", "", "Nif,Nombre", "0,0", "", "", 1, "");
  EXPECT_EQ(ui->listados.size(), 2u);

  // Otra salida, o un título que no sirve de nombre de fichero, es un error.
  EXPECT_EQ(ErrorDe([&] { r.PrintListing(1, "T", "", "", "", "0", "", "", 2, ""); }), vb::errLlamadaNoValida);
  EXPECT_EQ(ErrorDe([&] { r.PrintListing(5, "../fuera", "", "", "", "0", "", "", 99, ""); }), vb::errNombreFichero);
  EXPECT_EQ(ErrorDe([&] { r.PrintListing(5, "a/b", "", "", "", "0", "", "", 99, ""); }), vb::errNombreFichero);
  EXPECT_FALSE(fs::exists(Datos() + "fuera.pdf"));
}

TEST_F(HostReportsTest, RutaDeFicheroDeInforme) {
  UtilidadesHost().SaveSetting("ACTIVE", "/d/EMPRESA01.VXT", "", "");
  HostReports r;
  std::string ruta = r.ReportFilePath("Errores Libro IVA IGIC.text");
  EXPECT_EQ(ruta, Datos() + "PDF/EMPRESA01/Errores Libro IVA IGIC.text");
  EXPECT_TRUE(fs::is_directory(Datos() + "PDF/EMPRESA01"));  // el llamador escribe en ella directamente
  EXPECT_FALSE(fs::exists(ruta));
  EXPECT_EQ(ErrorDe([&] { r.ReportFilePath("..\\x.txt"); }), vb::errNombreFichero);
  EXPECT_EQ(ErrorDe([&] { r.ReportFilePath(""); }), vb::errNombreFichero);
}

TEST_F(HostReportsTest, VersionDeFicheroDePrograma) {
  HostReports r;
  // El propio ejecutable lleva la marca de versión.
  std::string propio = fs::read_symlink("/proc/self/exe").string();
  EXPECT_EQ(r.FileVersion(propio), VXSII_VERSION);
  EXPECT_STREQ(versiones::VersionPropia(), VXSII_VERSION);

  std::string programas = Home().Unir("programas/");
  std::string marca = std::string("VxSII.Version") + "Fichero=";
  // "VelmorixSII.exe" se busca también sin la extensión; el nombre, sin distinguir mayúsculas.
  prueba::EscribirFichero(programas + "VelmorixSII", std::string("\x7f" "ELF basura", 10) + marca + std::string("1.44.2\0resto", 12));
  EXPECT_EQ(r.FileVersion(programas + "VelmorixSII.exe"), "1.44.2");
  EXPECT_EQ(r.FileVersion(programas + "velmorixsii"), "1.44.2");
  // Marca partida entre dos bloques de lectura: por el prefijo y por la versión.
  const size_t bloque = 1 << 20;
  prueba::EscribirFichero(programas + "Partida1", std::string(bloque - 5, 'x') + marca + std::string("2.0.7\0", 6));
  EXPECT_EQ(r.FileVersion(programas + "Partida1"), "2.0.7");
  prueba::EscribirFichero(programas + "Partida2", std::string(bloque - marca.size() - 2, 'x') + marca + std::string("2.0.7\0", 6));
  EXPECT_EQ(r.FileVersion(programas + "Partida2"), "2.0.7");
  // Marcas sin versión válida antes de la buena.
  prueba::EscribirFichero(programas + "Falsas", marca + std::string("\0", 1) + marca + "abc" + std::string("\0", 1) + marca + "3.1" +
                                                    std::string("\0", 1));
  EXPECT_EQ(r.FileVersion(programas + "Falsas"), "3.1");
  // Sin marca, o sin fichero: vacío.
  prueba::EscribirFichero(programas + "Otro.exe", "sin versión");
  EXPECT_EQ(r.FileVersion(programas + "Otro.exe"), "");
  EXPECT_EQ(r.FileVersion(programas + "NoExiste.exe"), "");
}

}  // namespace
