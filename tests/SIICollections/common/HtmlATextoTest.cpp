// Paso de HTML a texto: tablas de casos de cuerpo, espacios, párrafos, listas, filas, cortes de
// línea, entidades, guiones y comentarios.
#include <gtest/gtest.h>

#include "common/HtmlATexto.h"
#include "common/PlantillaCorreo.h"
#include "support/Entorno.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

// nombre is printed on failure, and esperado must match exactly, with lines ending in "\r\n".
struct Caso {
  const char* nombre;
  std::string html;
  std::string esperado;
};

// Un cuerpo completo, con cierre, para que el final del documento no recorte nada.
std::string Cuerpo(const std::string& contenido) { return "<html><body>" + contenido + "</body></html>"; }

// Concatenates s n times; an n of zero or less gives an empty string.
std::string Repetir(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

class HtmlATextoTest : public prueba::PruebaConEntorno {};

TEST_F(HtmlATextoTest, EstructuraYEspacios) {
  const std::string palabra = "aaaaaaaaa";  // 9 letras + blanco = 10 columnas
  std::string diezPalabras = palabra;
  // Ten nine-letter words joined by single blanks. Seven words with their blanks fill 70 columns,
  // and the eighth word's blank lands at column 80, the first blank at or past 75. The line breaks
  // after it, leaving two words for the next line. Likewise, a 100-letter word breaks only after
  // its blank at column 101.
  for (int i = 0; i < 9; ++i) diezPalabras += " " + palabra;
  // Head content is dropped except the title, which comes first and is followed by a blank line.
  // Text before <body> is lost, <br> written with a slash is not a break, and each <ol> restarts
  // its numbering at 1.
  const Caso casos[] = {
      {"título primero y cabeza descartada",
       "<html><head><title>Informe</title><style>p{color:red}</style></head><body>Hola</body></html>",
       "Informe\r\n\r\nHola"},
      {"texto antes del cuerpo descartado", "<html>fuera<body>dentro</body></html>", "dentro"},
      {"párrafos: una línea en blanco, nunca dos", Cuerpo("Uno<p>Dos</p><p><p>Tres"), "Uno\r\n\r\nDos\r\n\r\nTres"},
      {"párrafo con atributos", Cuerpo("Uno<p class='x'>Dos"), "Uno\r\n\r\nDos"},
      {"párrafo antes de cualquier texto no escribe", Cuerpo("<p>Uno"), "Uno"},
      {"blancos, saltos y tabuladores dan un blanco", Cuerpo("a  \r\n\t b"), "a b"},
      {"blancos entre dos etiquetas no dan nada", Cuerpo("a<b> \r\n <i>c"), "ac"},
      {"blancos tras etiqueta ante texto dan uno", Cuerpo("a<b>   c"), "a c"},
      {"salto de línea", Cuerpo("a<br>b<br><br>c"), "a\r\nb\r\nc"},
      {"salto con barra no es salto", Cuerpo("a<br/>b<br />c"), "abc"},
      {"lista ordenada numerada y reiniciada", Cuerpo("<ol><li>a<li>b</ol><ol><li>c</ol>fin"),
       "\r\n\r\n\r\n1. a\r\n2. b\r\n\r\n\r\n\r\n\r\n1. c\r\n\r\nfin"},
      {"lista con viñeta", Cuerpo("<ul><li>x<li>y</ul>z"), "\r\n\r\n\r\n\xE2\x80\xA2 x\r\n\xE2\x80\xA2 y\r\n\r\nz"},
      {"opciones", Cuerpo("<select><option>Uno<option value='2'>Dos</select>"), "\r\n\tUno\r\n\tDos"},
      {"corte tras el primer blanco en la columna 75", Cuerpo(diezPalabras),
       Repetir(palabra + " ", 8) + "\r\n" + palabra + " " + palabra},
      {"una palabra larga no se parte", Cuerpo(std::string(100, 'x') + " y"), std::string(100, 'x') + " \r\ny"},
      {"guion dentro del texto", Cuerpo("a-b - c"), "a-b - c"},
      {"guion antes de todo texto se salta", Cuerpo("-a"), "a"},
      {"guion y comentario ocultos", Cuerpo("a<script>var x = 1 - 2;</script>b<!-- oculto -- sigue -->c"), "abc"},
      {"comentario con blancos antes del cierre", Cuerpo("x<!-- a - - >y"), "xy"},
  };
  // The case name goes into the failure message, so the failing row is identified.
  for (const auto& c : casos) EXPECT_EQ(HTMLaTexto(c.html), c.esperado) << c.nombre;
}

TEST_F(HtmlATextoTest, FilasDeTabla) {
  // A row with a 40-column and a 30-column cell goes one cell per line, while a short row joins
  // its cells with three blanks.
  const std::string largo40(40, 'x'), largo30(30, 'y');
  // A break, a paragraph or a nested table inside a cell also stops the row from being joined on
  // one line. A row left unclosed at the end of the input ends the conversion right after the
  // break placed before the table.
  const Caso casos[] = {
      {"fila corta en una línea, celdas a tres blancos",
       Cuerpo("<table><tr><td>A</td><td>B</td><th>C</th></tr></table>"), "\r\nA   B   C"},
      {"fila larga: una celda por línea",
       Cuerpo("<table><tr><td>" + largo40 + "</td><td>" + largo30 + "</td></tr></table>"),
       "\r\n\r\n" + largo40 + "\r\n" + largo30},
      {"celda con salto: no compacta", Cuerpo("<table><tr><td>a<br>b</td><td>c</td></tr></table>"),
       "\r\n\r\na\r\nb\r\nc"},
      {"celda con párrafo: no compacta", Cuerpo("<table><tr><td>a<p>b</td><td>c</td></tr></table>"),
       "\r\n\r\na\r\n\r\nb\r\nc"},
      {"tabla anidada: no compacta",
       Cuerpo("<table><tr><td>a</td><td><table><tr><td>b</td></tr></table></td></tr></table>"),
       "\r\n\r\na\r\n\r\nb"},
      {"texto y tabla: salto antes de la tabla", Cuerpo("x<table><tr><td>a</td></tr></table>"), "x\r\n\r\na"},
      {"fila sin cierre acaba la conversión", "<html><body>x<table><tr><td>a</td><td>b", "x\r\n"},
      {"celdas de cabecera cerradas con /TH", Cuerpo("<table><tr><th>A</th><th>B</th></tr></table>"),
       "\r\nA   B"},
  };
  for (const auto& c : casos) EXPECT_EQ(HTMLaTexto(c.html), c.esperado) << c.nombre;
}

// Letter entities choose their letter by the case of the name, so &Atilde; and &atilde; differ,
// while &DEG;, &EACUTE; and &TIMES; still resolve. An unknown name vanishes. An '&' with no ';'
// shortly after it, or with another '&' before the ';', stays as text: "&a&b;" gives "&a" once
// "&b;" is dropped. Codes 128 to 159 follow Windows-1252.
TEST_F(HtmlATextoTest, Entidades) {
  const Caso casos[] = {
      {"grado por nombre, número y mayúsculas", Cuerpo("&deg;&#176;&DEG;"), "\xC2\xB0\xC2\xB0\xC2\xB0"},
      {"letra según el nombre escrito", Cuerpo("&Atilde;&atilde;&Eacute;&eacute;&EACUTE;"),
       "\xC3\x83\xC3\xA3\xC3\x89\xC3\xA9\xC3\x89"},
      {"básicas", Cuerpo("&amp;&lt;&gt;&quot;"), "&<>\""},
      {"nombre desconocido desaparece", Cuerpo("a&foo;b"), "ab"},
      {"ampersand sin punto y coma cerca", Cuerpo("a & b&abcdefgh;"), "a & b&abcdefgh;"},
      {"otro ampersand antes del punto y coma", Cuerpo("&a&b;"), "&a"},
      {"código de Windows-1252", Cuerpo("&#149;&#128;"), "\xE2\x80\xA2\xE2\x82\xAC"},
      {"times, divide y yuml", Cuerpo("&times;&TIMES;&divide;&yuml;"), "\xC3\x97\xC3\x97\xC3\xB7\xC3\xBF"},
      {"espacio duro", Cuerpo("a&nbsp;b"), "a\xC2\xA0" "b"},
  };
  for (const auto& c : casos) EXPECT_EQ(HTMLaTexto(c.html), c.esperado) << c.nombre;

  // The entity is passed without '&' and ';'. "#65" is read as a decimal code giving "A", and an
  // empty name gives an empty string.
  EXPECT_EQ(ReemplazarEntidadesHTML("#65"), "A");
  EXPECT_EQ(ReemplazarEntidadesHTML("thorn"), "\xC3\xBE");
  EXPECT_EQ(ReemplazarEntidadesHTML("THORN"), "\xC3\x9E");
  EXPECT_EQ(ReemplazarEntidadesHTML("szlig"), "\xC3\x9F");
  EXPECT_EQ(ReemplazarEntidadesHTML(""), "");
  // Un código fuera de 0-255 es un error que llega a quien llama.
  try {
    HTMLaTexto(Cuerpo("a&#300;b"));
    // FAIL() is reached only if no exception came out of the conversion.
    FAIL() << "debía fallar";
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), vb::errLlamadaNoValida);
  }
}

TEST_F(HtmlATextoTest, RutinasAuxiliares) {
  // The comparison is case-sensitive. QuitarEspacios removes every blank inside the string, not
  // only those at its ends.
  EXPECT_TRUE(CadenasIguales("eacute", "eacute"));
  EXPECT_FALSE(CadenasIguales("Eacute", "eacute"));
  EXPECT_EQ(QuitarEspacios(" a b  c "), "abc");
  EXPECT_EQ(QuitarEspacios("   "), "");
}

// La maqueta del correo pasa a texto sin marcas ni estilos: título, texto previo, mensaje, firma
// y aviso legal, con el año y las entidades descodificadas.
TEST_F(HtmlATextoTest, MaquetaDelCorreo) {
  // A whole mail: the header with preview text "Previo", a three-paragraph message, and the
  // footer.
  const std::string texto =
      HTMLaTexto(CabeceraCorreoHTML("Previo") + "Estimado Cliente,<p> Mensaje.<p> Atentamente," + PieCorreoHTML());
  // rfind starting at 0 returns 0 only when the text begins with that prefix.
  EXPECT_EQ(texto.rfind("Velmorix SII\r\n\r\n", 0), 0u) << texto;
  for (const char* parte : {"Previo", "Estimado Cliente,", "Mensaje.", "Atentamente,", "El equipo de Velmorix SII",
                            "Política de privacidad", "© 2026 Velmorix Software S.L."})
    EXPECT_NE(texto.find(parte), std::string::npos) << parte;
  // No markup, no style brace and no undecoded entity may survive the conversion.
  for (const char* marca : {"<", ">", "{", "&copy;", "&iacute;"}) EXPECT_EQ(texto.find(marca), std::string::npos) << marca;
  // Ninguna línea pasa de la columna de corte salvo por una palabra que no cabe.
  for (const auto& linea : vb::Split(texto, "\r\n")) EXPECT_LE(vb::Len(linea), 90) << linea;
}

}  // namespace
