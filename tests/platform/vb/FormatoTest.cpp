// Formatos españoles fijos de números y fechas, su lectura y el redondeo.
#include <gtest/gtest.h>

#include "vb/Formato.h"
#include "vb/Variant.h"

using namespace vb;

TEST(Formato, Redondeo) {
  struct Caso {
    double valor;
    int decimales;
    double esperado;
  } casos[] = {
      {2.675, 2, 2.68}, {1.005, 2, 1.01}, {-2.675, 2, -2.68}, {0.125, 2, 0.13}, {2.5, 0, 3.0},
      {-2.5, 0, -3.0},  {1234.5649, 2, 1234.56}, {0.0, 2, 0.0}, {99.995, 2, 100.0}, {1e-7, 2, 0.0},
  };
  for (const auto& c : casos) EXPECT_DOUBLE_EQ(Round(c.valor, c.decimales), c.esperado) << c.valor;
}

TEST(Formato, NumerosATextoYFormat) {
  struct Caso {
    double valor;
    const char* patron;
    const char* esperado;
  } casos[] = {
      {1234567.891, "###,###,##0.00", "1.234.567,89"},
      {-0.5, "###,###,##0.00", "-0,50"},
      {0, "###,###,##0.00", "0,00"},
      {7, "0000", "0007"},
      {12345, "0000", "12345"},
      {3.14159, "0.00", "3,14"},
      {-0.001, "0.00", "0,00"},
      {1000, "#,##0", "1.000"},
      {0.5, "########0.00", "0,50"},
      {0.5, "#########.00", ",50"},
      {0.25, "0%", "25%"},
  };
  for (const auto& c : casos) EXPECT_EQ(FormatoNumero(c.valor, c.patron), c.esperado) << c.patron;
  EXPECT_EQ(NumeroATexto(1234.5), "1234,5");
  EXPECT_EQ(NumeroATexto(-0.1), "-0,1");
  EXPECT_EQ(NumeroATexto(0.1 + 0.2), "0,3");
  EXPECT_EQ(Variant(2.5).ComoTexto(), "2,5");
}

TEST(Formato, LecturaDeNumeros) {
  struct Caso {
    const char* texto;
    bool valido;
    double valor;
  } casos[] = {
      {"1.234,56", true, 1234.56}, {" -12,5 ", true, -12.5}, {"1,5", true, 1.5},  {"1.5", true, 15},
      {"12,5-", true, -12.5},      {"", false, 0},            {"abc", false, 0},  {"1,2,3", false, 0},
      {"&HFF", true, 255},         {"1E3", true, 1000},       {"+7", true, 7},    {"- 3", true, -3},
  };
  for (const auto& c : casos) {
    auto r = TextoANumeroEs(c.texto);
    EXPECT_EQ(r.has_value(), c.valido) << c.texto;
    if (r && c.valido) {
      EXPECT_DOUBLE_EQ(*r, c.valor) << c.texto;
    }
  }
  EXPECT_DOUBLE_EQ(Val(" 12.5abc"), 12.5);
  EXPECT_DOUBLE_EQ(Val("1 2 3"), 123);
  EXPECT_DOUBLE_EQ(Val("x"), 0);
}

TEST(Formato, FechasYAniosDeDosCifras) {
  struct Caso {
    const char* texto;
    bool valida;
    int anio, mes, dia;
  } casos[] = {
      {"05/03/2026", true, 2026, 3, 5}, {"5/3/26", true, 2026, 3, 5},   {"31/12/29", true, 2029, 12, 31},
      {"01/01/30", true, 1930, 1, 1},   {"15-07-99", true, 1999, 7, 15}, {"2026-02-28", true, 2026, 2, 28},
      {"29/02/2025", false, 0, 0, 0},   {"32/01/2026", false, 0, 0, 0},  {"", false, 0, 0, 0},
      {"abc", false, 0, 0, 0},          {"01/13/2026", false, 0, 0, 0},
  };
  for (const auto& c : casos) {
    auto f = TextoAFecha(c.texto);
    EXPECT_EQ(f.has_value(), c.valida) << c.texto;
    if (f && c.valida) {
      EXPECT_EQ(f->Anio(), c.anio) << c.texto;
      EXPECT_EQ(f->Mes(), c.mes) << c.texto;
      EXPECT_EQ(f->Dia(), c.dia) << c.texto;
    }
  }
  auto conHora = TextoAFecha("02/01/2026 14:05:09");
  ASSERT_TRUE(conHora);
  EXPECT_EQ(conHora->Hora(), 14);
  EXPECT_EQ(conHora->Segundo(), 9);
}

TEST(Formato, PatronesDeFecha) {
  Fecha f = Fecha::Desde(2026, 3, 7, 9, 4, 5);
  struct Caso {
    const char* patron;
    const char* esperado;
  } casos[] = {
      {"dd/MM/yyyy", "07/03/2026"},     {"dd-MM-yyyy", "07-03-2026"},   {"dd/mm/yy", "07/03/26"},
      {"ddMMyy", "070326"},             {"yyyymmddhhnnss", "20260307090405"},
      {"MMddhhmmssms", "030709040535"}, {"hh:mm:ss", "09:04:05"},       {"d/m/yyyy", "7/3/2026"},
      {"mmmm", "marzo"},                {"dddd", "sábado"},
  };
  for (const auto& c : casos) EXPECT_EQ(FormatoFecha(f, c.patron), c.esperado) << c.patron;
  EXPECT_EQ(FechaATexto(f), "07/03/2026 9:04:05");
  EXPECT_EQ(FechaATexto(Fecha::Desde(2026, 3, 7)), "07/03/2026");
  EXPECT_EQ(Format(Variant("07/03/2026"), "dd-MM-yyyy"), "07-03-2026");
  EXPECT_EQ(Format(Variant("1234,5"), "###,###,##0.00"), "1.234,50");
  EXPECT_EQ(Format(Variant("sin número"), "0000"), "sin número");
}
