// Comprobación de NIF, NIE y CIF.
#include <gtest/gtest.h>

#include "common/ComprobacionNif.h"

namespace {

TEST(ComprobarNif, CasosDeDniNieYCif) {
  struct Caso {
    const char* nif;
    bool valido;
    const char* letra;  // letra esperada tras la llamada (antes: "?")
  };
  const Caso casos[] = {
      // DNI: 9 caracteres, letra de control; 8 cifras sólo dan la letra.
      {"00000000T", true, "T"},
      {"00000001R", true, "R"},
      {"00000000A", false, "T"},
      {"00000000", false, "T"},
      {"12345678Z", true, "Z"},
      {"12345678z", true, "Z"},    // se pasa a mayúsculas
      {"00.000.000-T", true, "T"},  // se limpia antes
      {"1234567", false, "?"},      // menos de 8 tras limpiar: ni se mira
      {"123456789", false, "B"},    // la cifra final no es la letra
      {"1234567890", false, "?"},   // 10 cifras: ninguna longitud vale
      // Prefijo de país.
      {"ES00000000T", true, "T"},
      {"ESES00000000T", true, "T"},
      {"FR12345678901", false, "?"},
      {"EL123456789", false, "?"},
      // NIE: X/Y/Z por 0/1/2; si no, otra vez con 0. No da letra.
      {"X0000000T", true, "?"},
      {"X1234567L", true, "?"},
      {"Y0000000Z", true, "?"},
      {"Y0000000T", true, "?"},
      {"Z0000000A", false, "?"},
      // J: 9 caracteres sin control.
      {"J12345678", true, "?"},
      {"J1234567", false, "?"},
      // CIF con cifra o letra de control.
      {"A00000000", true, "?"},
      {"A00000001", false, "?"},
      {"A28015865", true, "?"},
      {"Q2826000H", true, "?"},
      {"Q0000000J", true, "?"},
      {"P0000000J", true, "?"},
      {"S0000000J", true, "?"},
      {"P00000000", true, "?"},  // P con cifra de control: prueba de cifra
      {"N0000000J", true, "?"},  // falla como N, pasa como Q0000000J
      {"B0000000J", false, "?"},
      {"B12A45678", false, "?"},  // no numérico en el centro
  };
  for (const Caso& c : casos) {
    std::string letra = "?";
    EXPECT_EQ(ComprobarNif(c.nif, letra), c.valido) << c.nif;
    EXPECT_EQ(letra, c.letra) << c.nif;
  }
}

TEST(ComprobarCif, LongitudGuionesYPosicionesImpares) {
  EXPECT_TRUE(ComprobarCif("A-2801586-5"));
  EXPECT_FALSE(ComprobarCif("A0000000"));       // 8 caracteres
  EXPECT_TRUE(ComprobarCif("A0000000000"));     // centro de 9: cinco impares, la quinta no suma
  EXPECT_FALSE(ComprobarCif("A000000000000"));  // centro de 11: seis impares
}

TEST(LimpiarYNormalizarNif, Caracteres) {
  EXPECT_EQ(LimpiarNif("  es-b 12.345/678ñ "), "ESB12345678");
  EXPECT_EQ(NormalizarNIF("b-12/34ñ"), "B 12 34N");
  EXPECT_EQ(NormalizarNIF("Ñá.9"), "N .9");
}

}  // namespace

TEST(ComprobarDni, NumeroDemasiadoGrandeNoDaLetra) {
  std::string letra = "?";
  EXPECT_FALSE(ComprobarDni("2147483649T", letra));
  EXPECT_EQ(letra, "?");
  // 2^31 justo no cabe en 32 bits: el error se pasa por alto y cuenta como 0.
  EXPECT_TRUE(ComprobarDni("2147483648T", letra));
  EXPECT_EQ(letra, "T");
}
