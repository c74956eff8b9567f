// Codificaciones fijas: contraseña de la empresa, desplazamiento y respuesta de actualizaciones.
#include <gtest/gtest.h>

#include <set>

#include "common/CodificacionClaves.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

const std::string kNul(1, '\0');

TEST(CodificarClave, CuatroPosicionesConNulDondeNoHayCaracter) {
  EXPECT_EQ(CodificarClave(""), std::string(4, '\0'));
  std::string tres = CodificarClave("abc");
  EXPECT_EQ(vb::Len(tres), 4);
  EXPECT_EQ(vb::Right(tres, 1), kNul);
  EXPECT_EQ(CodificarClave("abcdef"), CodificarClave("abcd"));
  std::string conBlanco = CodificarClave("a b");
  EXPECT_EQ(vb::Mid(conBlanco, 2, 1), kNul);
  EXPECT_EQ(vb::Mid(conBlanco, 1, 1), vb::Mid(CodificarClave("a"), 1, 1));
  EXPECT_NE(CodificarClave("abcd"), "abcd");
}

TEST(CodificarClave, LaAperturaDeLaEmpresaRecuperaLaContrasena) {
  for (const char* clave : {"1234", "abc", "Zz9", "ñÑ€~", "x", "", "!#=?"})
    EXPECT_EQ(DecodificarClave(CodificarClave(clave)), clave) << clave;
  // Los imprimibles se permutan entre sí: nunca NUL, blanco, control ni un código sin carácter,
  // y dos caracteres distintos no dan lo mismo.
  std::set<std::string> vistos;
  for (int c = 33; c < 256; ++c) {
    if (c == 127 || c == 129 || c == 141 || c == 143 || c == 144 || c == 157) continue;
    std::string forma = vb::Left(CodificarClave(vb::Chr(c)), 1);
    int codigo = vb::Asc(forma);
    EXPECT_TRUE((codigo >= 33 && codigo <= 126) || codigo >= 128) << c;
    EXPECT_NE(forma, "\xEF\xBF\xBD") << c;
    EXPECT_TRUE(vistos.insert(forma).second) << c;
  }
}

TEST(DesplazarCaracteres, TextoRecortadoYMovido) {
  EXPECT_EQ(DesplazarCaracteres("  ab1 "), "hi8");
  EXPECT_EQ(DesplazarCaracteres("   "), "");
  EXPECT_EQ(vb::Len(DesplazarCaracteres("clave ñ")), 7);
  std::string original = " x ";
  DesplazarCaracteres(original);
  EXPECT_EQ(original, " x ");
}

TEST(DecodificarSecuencia, ParejasDeClaveYValor) {
  EXPECT_EQ(DecodificarSecuencia(""), "");
  EXPECT_EQ(DecodificarSecuencia("10-75-0-66"), "AB");
  EXPECT_EQ(DecodificarSecuencia("100-99"), "ÿ");       // -1 + 256
  EXPECT_EQ(DecodificarSecuencia("abc-65"), "A");      // un trozo que no es número vale 0
  EXPECT_EQ(DecodificarSecuencia("10-75-7"), "A");     // un número suelto al final no cuenta
  EXPECT_EQ(DecodificarSecuencia(CodificarSecuencia("1|2|1.43.7 ñ")), "1|2|1.43.7 ñ");
  try {
    DecodificarSecuencia("40000-1");
    ADD_FAILURE();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), vb::errDesbordamiento);
  }
  try {
    DecodificarSecuencia("0-300");
    ADD_FAILURE();
  } catch (const vb::VbError& e) {
    EXPECT_EQ(e.Numero(), vb::errLlamadaNoValida);
  }
}

}  // namespace
