// Funciones de texto por caracteres, mayúsculas españolas y página de códigos Windows-1252.
#include <gtest/gtest.h>

#include "vb/Cp1252.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

using namespace vb;

// Lengths and positions count characters, not UTF-8 bytes. "Añadir Pérez" has 12 characters, and
// Mid and InStr are 1-based, so "é" is at 9.
TEST(Texto, CuentaCaracteresNoBytes) {
  const std::string s = "Añadir Pérez";
  EXPECT_EQ(Len(s), 12);
  EXPECT_EQ(Left(s, 2), "Añ");
  EXPECT_EQ(Right(s, 5), "Pérez");
  EXPECT_EQ(Mid(s, 2, 3), "ñad");
  EXPECT_EQ(Mid(s, 9), "érez");
  EXPECT_EQ(Mid(s, 50), "");
  EXPECT_EQ(InStr(s, "é"), 9);
  // From position 3 the first "ña" (at 1) is skipped, and the match at 3 is returned.
  EXPECT_EQ(InStr(3, "ñañaña", "ña"), 3);
  EXPECT_EQ(InStrRev("a\\b\\c", "\\"), 4);
  // An empty pattern matches at 1; an absent one gives 0.
  EXPECT_EQ(InStr("abc", ""), 1);
  EXPECT_EQ(InStr("abc", "x"), 0);
  EXPECT_THROW(Mid(s, 0), VbError);
}

// Case folding covers á, é, í, ó, ú, ñ, ü and ç. With Comparar::Texto, InStr, Replace and Like
// ignore case. "Pena" still differs from "PEÑA" because n and ñ are distinct letters.
TEST(Texto, MayusculasYComparacionEspanolas) {
  EXPECT_EQ(UCase("núñez, óscar ü ç"), "NÚÑEZ, ÓSCAR Ü Ç");
  EXPECT_EQ(LCase("ÁÉÍÓÚ Ñ"), "áéíóú ñ");
  EXPECT_TRUE(IgualesSinMayusculas("Peña", "PEÑA"));
  EXPECT_FALSE(IgualesSinMayusculas("Pena", "PEÑA"));
  EXPECT_EQ(InStr(1, "la PEÑA", "peña", Comparar::Texto), 4);
  EXPECT_EQ(StrComp("b", "a"), 1);
  EXPECT_EQ(Replace("Año año", "AÑO", "x", Comparar::Texto), "x x");
}

TEST(Texto, RecortesPartesYLike) {
  // Only spaces are removed; the trailing tab stays.
  EXPECT_EQ(Trim("  a b \t "), "a b \t");
  EXPECT_EQ(LTrim("  x "), "x ");
  EXPECT_EQ(RTrim("  x "), "  x");
  // Adjacent separators yield an empty piece, but an empty input yields no pieces at all.
  EXPECT_EQ(Split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(Split("", ",").empty());
  EXPECT_EQ(Join({"a", "b"}, "|"), "a|b");
  EXPECT_TRUE(Like("430001", "43*"));
  // In Like, # is one digit, [A-Z] is a class and [!...] negates it.
  EXPECT_TRUE(Like("B12345678", "[A-Z]########"));
  EXPECT_FALSE(Like("12345678", "[!0-9]*"));
  EXPECT_TRUE(Like("Ñandú", "ñ*", Comparar::Texto));
}

// Asc and Chr use Windows-1252 codes: € is 128 and the typographic quote is 147. Conversion to
// bytes gives one byte per character and converts back unchanged. Characters outside the code page
// become "?".
TEST(Cp1252, CodigosYVueltaCompleta) {
  EXPECT_EQ(Asc("ñ"), 241);
  EXPECT_EQ(Asc("€"), 128);
  EXPECT_EQ(Chr(209), "Ñ");
  EXPECT_EQ(Chr(128), "€");
  EXPECT_EQ(Asc("\xe2\x80\x9c"), 147);  // comilla tipográfica
  const std::string texto = "Camión ÑANDÚ €100 «ü»";
  std::string bytes = Utf8ACp1252(texto);
  EXPECT_EQ(bytes.size(), static_cast<size_t>(Len(texto)));
  EXPECT_EQ(Cp1252AUtf8(bytes), texto);
  EXPECT_EQ(Utf8ACp1252("日"), "?");
  // Un byte suelto que no es UTF-8 se lee como su carácter Windows-1252.
  EXPECT_EQ(Len(std::string("Pe\xf1" "a")), 4);
  EXPECT_EQ(UCase(std::string("Pe\xf1" "a")), "PEÑA");
}
