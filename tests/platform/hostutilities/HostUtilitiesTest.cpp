// Utilidades del anfitrión: ajustes, carpetas de la instalación, rutas, redondeo, diálogos y la
// salida a pantalla de los listados.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "support/Entorno.h"

namespace {

class HostUtilitiesTest : public prueba::PruebaConEntorno {};

// GetSetting takes key, section, default and program, while SaveSetting takes key, value, section
// and program. Mixing up the two orders swaps the default with the section. The first read runs
// before anything is saved, so it must return "ninguno".
TEST_F(HostUtilitiesTest, AjustesSinDistinguirMayusculasYPorOmisionSoloSiFaltan) {
  HostUtilities& u = UtilidadesHost();
  EXPECT_EQ(u.GetSetting("Certificado", "B12345674", "ninguno", "SII"), "ninguno");
  u.SaveSetting("Certificado", "EMPRESA DEMO", "B12345674", "SII");
  u.SaveSetting("AñoCierre", "2024", "Configuración", "SII");
  u.SaveSetting("datos_dir", "/datos/", "", "");

  // Each case reads back a value saved above with the letters of key, section or program in
  // another case, including the Spanish Ñ and Ó. An expected "defecto" marks a lookup that must
  // miss.
  struct Caso {
    const char* clave;
    const char* seccion;
    const char* programa;
    const char* esperado;
  } casos[] = {
      {"certificado", "b12345674", "sii", "EMPRESA DEMO"},
      {"CERTIFICADO", "B12345674", "Sii", "EMPRESA DEMO"},
      {"AÑOCIERRE", "CONFIGURACIÓN", "SII", "2024"},  // mayúsculas españolas
      {"DATOS_DIR", "", "", "/datos/"},
      {"Certificado", "B12345674", "VMMF", "defecto"},  // otro programa
      {"Certificado", "A00000000", "SII", "defecto"},   // otra sección
      {"datos_dir", "", "SII", "defecto"},
  };
  // The last case shows that "datos_dir", saved with empty section and program, is not found when
  // asked for under program SII. Only an exact match of all three fields, ignoring case, finds a
  // value.
  for (auto& c : casos) EXPECT_EQ(u.GetSetting(c.clave, c.seccion, "defecto", c.programa), c.esperado) << c.clave << "/" << c.seccion << "/" << c.programa;

  // Un valor vacío guardado es un valor: no da el de omisión. Grabar otra vez sustituye.
  u.SaveSetting("CheckPant", "", "B12345674", "SII");
  EXPECT_EQ(u.GetSetting("CHECKPANT", "B12345674", "1", "SII"), "");
  // Key, section and program are written here in other letter cases. Reading back "OTRO" therefore
  // needs the save to match the existing entry regardless of case.
  u.SaveSetting("CERTIFICADO", "OTRO", "b12345674", "sii");
  EXPECT_EQ(u.GetSetting("Certificado", "B12345674", "", "SII"), "OTRO");
}

// Both values must come back through a separate instance after the shared one is reset. They are
// read with lower-case keys, sections and programs.
TEST_F(HostUtilitiesTest, AjustesPersistenEnSettingsDbEntreInstancias) {
  UtilidadesHost().SaveSetting("GLOBAL_DIR", "/global/", "", "");
  UtilidadesHost().SaveSetting("DLLCOL1.43", "1", "DLL", "SII");
  ReiniciarUtilidadesHost();
  EXPECT_TRUE(std::filesystem::exists(instalacion::Ruta("settings.db")));
  // otra is built on its own after the reset, so it can only answer from what was written to
  // settings.db.
  HostUtilities otra;
  EXPECT_EQ(otra.GetSetting("global_dir", "", "x", ""), "/global/");
  EXPECT_EQ(otra.GetSetting("dllcol1.43", "dll", "0", "sii"), "1");
}

// Every folder is rooted at the fixture's home path. DataFolder and CommonFolder end with a slash;
// the SpecialFolder and WorkFilePath results do not.
TEST_F(HostUtilitiesTest, CarpetasDeLaInstalacion) {
  HostUtilities& u = UtilidadesHost();
  std::string home = Home().Ruta();
  EXPECT_EQ(u.DataFolder(""), home + "/datos/");
  EXPECT_EQ(u.CommonFolder(""), home + "/comun/");
  EXPECT_EQ(u.SpecialFolder(38, 0), home + "/programas");
  EXPECT_EQ(u.SpecialFolder(43, 0), home + "/comunes");
  EXPECT_EQ(u.WorkFilePath(""), home + "/work");
  // The backslashes in the relative name become forward slashes under the work folder.
  EXPECT_EQ(u.WorkFilePath("FICHEROSII\\urls.txt"), home + "/work/FICHEROSII/urls.txt");
}

// SplitPath accepts both separator styles and returns the folder with forward slashes and a
// trailing slash. The name comes back without its extension, and the extension without its dot.
// "copia.2024.zip" shows that only the last dot splits.
TEST_F(HostUtilitiesTest, SplitPathYRound) {
  struct Caso {
    const char* ruta;
    const char* carpeta;
    const char* nombre;
    const char* extension;
  } casos[] = {
      {"C:\\Velmorix\\Datos\\EMPRESA.VXT", "C:/Velmorix/Datos/", "EMPRESA", "VXT"},
      {"/home/u/.velmorix/datos/Demo Empresa.vxt", "/home/u/.velmorix/datos/", "Demo Empresa", "vxt"},
      {"Respuesta_ENV.xml", "", "Respuesta_ENV", "xml"},
      {"/datos/SIN_EXTENSION", "/datos/", "SIN_EXTENSION", ""},
      {"/datos/copia.2024.zip", "/datos/", "copia.2024", "zip"},
  };
  HostUtilities& u = UtilidadesHost();
  for (auto& c : casos) {
    // libre starts as "x", so the check below proves SplitPath clears the fifth output rather than
    // leaving it alone.
    std::string carpeta, nombre, extension, libre = "x";
    u.SplitPath(c.ruta, carpeta, nombre, extension, libre);
    EXPECT_EQ(carpeta, c.carpeta) << c.ruta;
    EXPECT_EQ(nombre, c.nombre) << c.ruta;
    EXPECT_EQ(extension, c.extension) << c.ruta;
    EXPECT_EQ(libre, "");
  }
  // Mitad lejos de cero sobre el valor decimal.
  EXPECT_DOUBLE_EQ(u.Round(2.675, 2), 2.68);
  // The negative case checks that the half goes away from zero on that side too. 2.675 and 1.005
  // are stored just below their decimal value, so a plain binary multiply-and-round would give
  // 2.67 and 1.00.
  EXPECT_DOUBLE_EQ(u.Round(-2.675, 2), -2.68);
  EXPECT_DOUBLE_EQ(u.Round(1.005, 2), 1.01);
  // 0.125 is exact in binary, so this case tests the tie rule alone.
  EXPECT_DOUBLE_EQ(u.Round(0.125, 2), 0.13);
  EXPECT_DOUBLE_EQ(u.Round(1234.5, 0), 1235);
}

TEST_F(HostUtilitiesTest, DialogosPasanPorElPuertoDeInterfaz) {
  HostUtilities& u = UtilidadesHost();
  // These answers are taken in order by the PromptValue, PickFolder, PickRecord and PickDate calls
  // below. Reordering either list pairs the calls with the wrong answers.
  ui->EsperarValor("B12345674", "NIF Representante:")
      .EsperarValor("", "Fichero")
      .EsperarValor("/una/ruta/mucho/mas/larga/de/lo/permitido.xml", "Fichero")
      .EsperarCarpeta("/datos/SII")
      .EsperarCarpeta("")
      .EsperarRegistro("4300001")
      .EsperarFecha("2025-03-14")
      .EsperarFecha("14/03/2025")
      .EsperarFecha("");
  EXPECT_EQ(u.PromptValue("NIF Representante:", 55, 15, "", "", 0), "B12345674");
  // An empty answer stands for a cancelled dialog and comes back empty, even with room for 99
  // characters. The next call keeps only the first 10 characters of the long path.
  EXPECT_EQ(u.PromptValue("Fichero", 27, 99, "", "", 0), "");  // cancelado
  // Nunca más largo de lo pedido, aunque el diálogo lo devuelva.
  EXPECT_EQ(u.PromptValue("Fichero", 27, 10, "", "", 0), "/una/ruta/");
  EXPECT_EQ(u.PickFolder("Seleccione la ruta para los Datos Globales"), "/datos/SII");
  // With no folder chosen, PickFolder returns an empty string.
  EXPECT_EQ(u.PickFolder("Ruta SII"), "");
  EXPECT_EQ(u.PickRecord("PLANC", u.DataFolder(""), "01", 1, 2, "4300", 1), "4300001");
  // La fecha elegida vuelve como texto de caja de fecha.
  EXPECT_EQ(u.PickDate(""), "14/03/25");
  // Both the ISO answer and the four-digit-year answer come back as "14/03/25", with a two-digit
  // year. An empty answer stays empty.
  EXPECT_EQ(u.PickDate(""), "14/03/25");
  EXPECT_EQ(u.PickDate(""), "");
  ASSERT_GE(ui->registro.size(), 6u);
}

TEST_F(HostUtilitiesTest, ListadoEnPantallaLlegaAlVisor) {
  // Fields are separated by tabs and rows end with CRLF. Amounts use a decimal comma, and the
  // first row's last field is empty.
  std::string cuerpo = std::string("B12345674\tEMPRESA UNO\tF-1\t1234,5\t259,25\t1493,75\tCORRECTO\t\r\n") +
                       "X0000000T\tEMPRESA DOS\tF-2\t-10\t-2,1\t-12,1\tINCORRECTO\t1104 NIF no identificado\r\n";
  // Headers and formats are comma-separated and each splits into eight entries. Columns with
  // format 3 are rewritten, so 1234,5 becomes 1.234,50 and -2,1 becomes -2,10.
  std::string ruta = UtilidadesHost().PrintListing(1, "EMPRESA", cuerpo, "14/03/2025",
                                                   "Nif,Nombre,Documento,Base,Cuota,Total,Estado,Desc. Error",
                                                   "0,0,0,3,3,3,0,0", "", "", 1, "");
  EXPECT_EQ(ruta, "");
  ASSERT_EQ(ui->listados.size(), 1u);
  const ui::Listado& l = ui->listados[0];
  EXPECT_EQ(l.titulo, "EMPRESA");
  EXPECT_EQ(l.fecha, "14/03/2025");
  ASSERT_EQ(l.cabeceras.size(), 8u);
  EXPECT_EQ(l.cabeceras[7], "Desc. Error");
  EXPECT_EQ(l.formatos, (std::vector<int>{0, 0, 0, 3, 3, 3, 0, 0}));
  ASSERT_EQ(l.filas.size(), 2u);
  EXPECT_EQ(l.filas[0][3], "1.234,50");
  EXPECT_EQ(l.filas[0][5], "1.493,75");
  EXPECT_EQ(l.filas[1][4], "-2,10");
  // Format 0 columns pass through unchanged, spaces included.
  EXPECT_EQ(l.filas[1][7], "1104 NIF no identificado");
  // En pantalla no se escribe nada.
  EXPECT_FALSE(std::filesystem::exists(UtilidadesHost().DataFolder("") + "PDF"));
}

TEST_F(HostUtilitiesTest, FiltroDeTeclasDeLaCajaDeFecha) {
  CajaConMascara caja{"14", 2, 0};
  int tecla = '0';
  // By the FiltroTeclas table, length 8 with type 5 is the "dd/mm/aa" date mask. The box already
  // reads "14/" here, before any AplicarTecla, so the filter inserts the slash itself and leaves
  // '0' for the caller to type.
  UtilidadesHost().FilterKey(caja, 8, 5, tecla);
  EXPECT_EQ(tecla, '0');
  EXPECT_EQ(caja.texto, "14/");
  tecla = 'a';
  // Type 8 takes only digits, so 'a' is zeroed whatever text the box holds.
  UtilidadesHost().FilterKey(caja, 4, 8, tecla);
  EXPECT_EQ(tecla, 0);
}

}  // namespace
