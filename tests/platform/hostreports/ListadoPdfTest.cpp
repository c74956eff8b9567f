// Listado en PDF: fichero completo, saltos de página con las cabeceras repetidas, importes en
// formato español y números de página; sustitución del anterior y fallo sin restos.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "hostreports/ArmadoListado.h"
#include "hostreports/ListadoPdf.h"
#include "support/Entorno.h"
#include "support/Pdf.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;
using namespace listados;

namespace {

// Ocurrencias de un texto.
int Cuenta(const std::string& texto, const std::string& buscado) {
  int n = 0;
  // Each search restarts one character after the previous hit, so overlapping occurrences are
  // counted: "aa" in "aaa" gives 2.
  for (size_t p = texto.find(buscado); p != std::string::npos; p = texto.find(buscado, p + 1)) ++n;
  return n;
}

// Splits the extracted text at form feeds, one piece per page. A piece after the last form feed is
// kept only if it is non-empty, so "a\fb\f" gives {"a", "b"}.
std::vector<std::string> Paginas(const std::string& texto) {
  std::vector<std::string> r;
  size_t ini = 0;
  for (size_t p = texto.find('\f'); p != std::string::npos; p = texto.find('\f', ini)) {
    r.push_back(texto.substr(ini, p - ini));
    ini = p + 1;
  }
  if (!texto.substr(ini).empty()) r.push_back(texto.substr(ini));
  return r;
}

// Builds rows of five tab-separated columns ending in CRLF. Row 1 is "B12345671\tCLIENTE
// 1\t02/03/2025\t1234,5\t1,25", and row i carries the amounts i*1000+234,5 and i,25. The day is
// "0" plus a digit from 1 to 9.
std::string CuerpoDe(int filas) {
  std::string cuerpo;
  for (int i = 1; i <= filas; ++i)
    cuerpo += "B1234567" + std::to_string(i % 10) + "\tCLIENTE " + std::to_string(i) + "\t0" + std::to_string(1 + i % 9) +
              "/03/2025\t" + std::to_string(i * 1000 + 234) + ",5\t" + std::to_string(i) + ",25\r\n";
  return cuerpo;
}

TEST(ListadoPdf, SaltosDePaginaConCabecerasRepetidas) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Unir("Datos Presentados Emitidas.pdf");
  ui::Listado l = ArmarListado("Datos Presentados Emitidas", CuerpoDe(150), "14/03/2025", "Nif,Nombre,Fecha,Base,Cuota",
                               "0,0,5,3,3", "", "Periodo 03");
  int paginas = EscribirListadoPdf(l, ruta);

  std::string pdf = prueba::LeerFichero(ruta);
  // A bare header would be far under 1000 bytes. The size check also keeps pdf.size() - 16 below
  // from wrapping around.
  ASSERT_GT(pdf.size(), 1000u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // Looks for the end-of-file marker only within the last 16 bytes, so data written after it fails
  // the check.
  EXPECT_NE(pdf.find("%%EOF", pdf.size() - 16), std::string::npos) << "el PDF no está cerrado";
  // 150 rows cannot fit on two pages. The returned count must also match the count the PDF itself
  // declares and the form-feed split of its text.
  ASSERT_GE(paginas, 3);
  EXPECT_EQ(prueba::PaginasDePdf(ruta), paginas);
  // A4 in points, width first, which is portrait.
  EXPECT_EQ(prueba::TamanoPaginaPdf(ruta), "595.276 x 841.89");  // caben en vertical

  std::vector<std::string> texto = Paginas(prueba::TextoDePdf(ruta));
  ASSERT_EQ(static_cast<int>(texto.size()), paginas);
  // Any whitespace is allowed between the headers, because the spacing in the extracted text
  // depends on column positions.
  std::regex cabeceras("Nif\\s+Nombre\\s+Fecha\\s+Base\\s+Cuota");
  for (int p = 0; p < paginas; ++p) {
    const std::string& t = texto[static_cast<size_t>(p)];
    EXPECT_TRUE(std::regex_search(t, cabeceras)) << "página " << p + 1;
    EXPECT_NE(t.find("Datos Presentados Emitidas"), std::string::npos) << "página " << p + 1;
    EXPECT_NE(t.find("14/03/2025"), std::string::npos);
    EXPECT_NE(t.find("Periodo 03"), std::string::npos);
    // Every page carries its own "Página n de N" with the final total.
    EXPECT_NE(t.find("Página " + std::to_string(p + 1) + " de " + std::to_string(paginas)), std::string::npos);
  }
  std::string todo = prueba::TextoDePdf(ruta);
  // Importes en formato español, alineados a la derecha; cada fila sale una sola vez.
  EXPECT_NE(todo.find("1.234,50"), std::string::npos);
  // Row 150 gives 150*1000+234 = 150234 with ",5", which must come out with a thousands dot and
  // two decimals.
  EXPECT_NE(todo.find("150.234,50"), std::string::npos);
  EXPECT_NE(todo.find("150,25"), std::string::npos);
  // The trailing space ends the name so no longer name can match. A count of 1 shows that a row
  // near a page break is neither repeated nor lost.
  EXPECT_EQ(Cuenta(todo, "CLIENTE 77 "), 1);
  EXPECT_NE(todo.find("CLIENTE 150"), std::string::npos);
  // Nada provisional queda en la carpeta.
  int ficheros = 0;
  // Only regular files are counted. The PDF is the one expected, so any leftover temporary file
  // would make this 2.
  for (auto& e : fs::directory_iterator(carpeta.Ruta())) ficheros += e.is_regular_file();
  EXPECT_EQ(ficheros, 1);
}

TEST(ListadoPdf, ColumnasAnchasEnApaisadoYTextoPartido) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Unir("l.pdf");
  std::string mensaje = "ERROR GRAVE: REGISTRO SIN TIPO DE IMPUESTO ASIGNADO, NO SE PUEDE PROCESAR PARA EL SII";
  // The first body row leaves five columns empty and puts a note in the sixth, followed by an
  // empty line.
  std::string cuerpo = "\t\t\t\t\t*ERROR GRAVE: Incidencia que impedirá la presentación del Registro\r\n\r\n";
  for (int i = 0; i < 5; ++i) cuerpo += "4300001\tCLIENTE\t14/03/25\t12\t345\t" + mensaje + "\r\n";
  ui::Listado l = ArmarListado("Incidencias Emitidas", cuerpo, "14/03/2025", "Cliente,Nombre,Fecha,Nº Orden,Asiento,Mensaje",
                               "20,0,5,0,0,0", "10,25,10,6,25,60", "");
  EXPECT_EQ(EscribirListadoPdf(l, ruta), 1);
  // A4 landscape: width and height are swapped against the previous test.
  EXPECT_EQ(prueba::TamanoPaginaPdf(ruta), "841.89 x 595.276");
  std::string t = prueba::TextoDePdf(ruta);
  EXPECT_NE(t.find("impedirá"), std::string::npos);
  // El mensaje entero está, aunque se parta en líneas.
  EXPECT_EQ(Cuenta(t, "PROCESAR PARA EL SII"), 5);
}

// Un código de mayúsculas y cifras que cabe en caracteres no se parte aunque sus letras sean más
// anchas que la media; el sitio sale de la columna del mensaje, que se parte de todos modos.
TEST(ListadoPdf, CodigosQueCabenEnCaracteresNoSeParten) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Unir("l.pdf");
  const std::string error =
      "El NIF no está identificado. NIF:B99999997. NOMBRE_RAZON:DISTRIBUCIONES SIN CENSO SL, "
      "con un texto largo que obliga a partir la columna en varias líneas";
  // Four codes of 9 to 13 characters. The last one is 13 wide capitals, the same number of
  // characters as the first.
  const std::vector<std::string> nifs = {"FR92894679025", "MX584127174", "B58905498", "WWWWWWWWWWWWW"};
  std::string cuerpo;
  for (int i = 0; i < 30; ++i)
    cuerpo += nifs[static_cast<size_t>(i) % nifs.size()] + "\tLOGISTIQUE DU RHONE SARL\tA 2026-0001" + std::to_string(10 + i) +
              "\tIncorrecto\t" + error + "\r\n";
  ui::Listado l = ArmarListado("Datos Presentados Emitidas", cuerpo, "14/12/2026", "Nif,Nombre,Documento,Estado,Desc. Error",
                               "0,0,0,0,0", "", "");
  EXPECT_GE(EscribirListadoPdf(l, ruta), 1);
  std::string t = prueba::TextoDePdf(ruta);
  // The 30 rows cycle through the four codes: codes 0 and 1 appear 8 times and codes 2 and 3 seven
  // times, which is 30/4 plus one for the first two. A code split across lines would lower its
  // count.
  for (const auto& nif : nifs) EXPECT_EQ(Cuenta(t, nif), 30 / 4 + (nif == nifs[0] || nif == nifs[1] ? 1 : 0)) << nif;
  // The end of the long error text appears once per row, so wrapping neither loses nor repeats it.
  EXPECT_EQ(Cuenta(t, "varias líneas"), 30);
}

TEST(ListadoPdf, ListadoVacioSustituyeAlAnteriorYFalloSinRestos) {
  prueba::CarpetaTemporal carpeta;
  std::string ruta = carpeta.Unir("Informe.pdf");
  // Existing content that a successful write must replace.
  prueba::EscribirFichero(ruta, "viejo");
  // Empty body and empty column list.
  ui::Listado vacio = ArmarListado("Informe", "", "14/03/2025", "", "0", "", "");
  // An empty listing still yields a single valid page.
  EXPECT_EQ(EscribirListadoPdf(vacio, ruta), 1);
  EXPECT_EQ(prueba::PaginasDePdf(ruta), 1);
  EXPECT_EQ(prueba::LeerFichero(ruta).substr(0, 5), "%PDF-");

  try {
    // The intermediate folders do not exist, so the write must fail.
    EscribirListadoPdf(vacio, carpeta.Unir("no/existe/Informe.pdf"));
    FAIL() << "debía fallar";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), vb::errAccesoRuta);
  }
  // The failed write leaves no folder behind, so the missing path is not created.
  EXPECT_FALSE(fs::exists(carpeta.Unir("no")));
}

}  // namespace
