// Formatos españoles fijos de números y fechas, su lectura y el redondeo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// El atajo numérico da el mismo double (bit a bit, signo del cero incluido) que el redondeo por
// texto: importes de libro (cifras redondas, productos por tipos, cocientes) y valores sueltos.
TEST(Formato, RedondeoSinTextoIgualQueConTexto) {
  std::vector<double> valores = {0.1 + 0.2, 1e-300, -1e-300, 5e8, 999999999.995, 1e15 + 0.5, -0.004999, 0.005};
  unsigned long long x = 88172645463325252ULL;  // xorshift: la misma serie en cada ejecución
  auto siguiente = [&] {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  };
  for (int i = 0; i < 100000; ++i) {
    const double centimos = static_cast<double>(static_cast<long long>(siguiente() % 2000000000ULL) - 1000000000LL);
    const double importe = centimos / 100;
    valores.push_back(importe);
    valores.push_back(importe * 0.21);
    valores.push_back(importe * 0.07);
    valores.push_back(importe / 3);
    valores.push_back(importe * 1.0e-4);
    valores.push_back(std::nextafter(importe, 1e300));  // un importe que ya no es el de sus céntimos
    valores.push_back(std::nextafter(importe, -1e300));
  }
  for (const double v : valores)
    for (int d = 0; d <= 4; ++d) {
      const double a = Round(v, d), b = RoundPorTexto(v, d);
      ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << v << " con " << d << " decimales: " << a << " / " << b;
    }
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

// Las cifras de un importe sin printf son las de printf: céntimos de todos los tamaños, valores
// con más decimales de los que se piden y los que pasan de 10^11.
TEST(Formato, CifrasComoPrintf) {
  std::vector<double> valores = {0.005, 0.015, 1.005, 2.675, 99999999999.99, 1e11, 123456789012.345, 1e-7};
  for (long long c = 1; c < 100000000000000LL; c = c * 7 + 3) {
    valores.push_back(static_cast<double>(c) / 100.0);
    valores.push_back(static_cast<double>(c) / 1000.0);
    valores.push_back(static_cast<double>(c) / 3.0);
  }
  for (double v : valores)
    for (int d = 0; d <= 4; ++d) {
      char buf[512];
      std::snprintf(buf, sizeof buf, "%.*f", d, Round(v, d));
      std::string esperado(buf);
      for (char& ch : esperado)
        if (ch == '.') ch = ',';
      if (esperado.rfind("0,", 0) == 0) esperado.erase(0, 1);  // "0" entero en blanco con el patrón "#"
      const std::string patron = d ? "#." + std::string(static_cast<size_t>(d), '0') : "#";
      EXPECT_EQ(FormatoNumero(v, patron), esperado == "0" ? "" : esperado) << v << " con " << d << " decimales";
    }
}

// Los importes de dos decimales no pasan por printf: el texto debe ser el mismo que da %.15g.
TEST(Formato, NumeroATextoComoQuinceCifras) {
  auto quinceCifras = [](double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.15g", v);
    std::string s(b);
    if (s.find('e') != std::string::npos) return std::string();  // fuera de la comparación
    for (char& c : s)
      if (c == '.') c = ',';
    return s;
  };
  std::vector<double> valores = {0.01,          -0.01,        0.1 + 0.2,     1.005,          2.675,
                                 99.995,        100.0 - 1e-14, 99999999999.99, -99999999999.99, 1e11 - 0.01,
                                 1e11,          1e11 + 0.5,   12345678901.23, 0.001,          1e-3 + 0.01,
                                 21.0,          -7.5,         1234.5,        1e14 + 0.25,    0.30000000000000004};
  for (long k = -300000; k <= 300000; k += 7) valores.push_back(static_cast<double>(k) / 100.0);
  for (long k = 1; k < 2000000000L; k = k * 3 + 1) {
    valores.push_back(static_cast<double>(k) / 100.0);
    valores.push_back(static_cast<double>(k) * 0.01);  // no siempre el double más cercano a k/100
    valores.push_back(-static_cast<double>(k) / 1000.0);
  }
  for (double v : valores) {
    const std::string esperado = quinceCifras(v);
    if (!esperado.empty()) EXPECT_EQ(NumeroATexto(v), esperado) << v;
  }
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
  // Las formas de los campos de fecha de las tablas van por un atajo: lo mismo que el patrón
  // escrito de otra manera, también con hora, antes de 1900 y en el cambio de siglo.
  for (double serial : {1.0, 2.0, 36526.0, 36525.99999, 46088.75, 73050.0, -693593.0, -1.5, 2958465.0}) {
    EXPECT_EQ(FormatoFecha(Fecha(serial), "dd/mm/yy"), FormatoFecha(Fecha(serial), "DD/MM/YY")) << serial;
    EXPECT_EQ(FormatoFecha(Fecha(serial), "dd/mm/yyyy"), FormatoFecha(Fecha(serial), "DD/MM/YYYY")) << serial;
  }
  EXPECT_EQ(FormatoFecha(Fecha::Desde(1905, 1, 2), "dd/mm/yy"), "02/01/05");
  EXPECT_EQ(FechaATexto(f), "07/03/2026 9:04:05");
  EXPECT_EQ(FechaATexto(Fecha::Desde(2026, 3, 7)), "07/03/2026");
  EXPECT_EQ(Format(Variant("07/03/2026"), "dd-MM-yyyy"), "07-03-2026");
  EXPECT_EQ(Format(Variant("1234,5"), "###,###,##0.00"), "1.234,50");
  EXPECT_EQ(Format(Variant("sin número"), "0000"), "sin número");
}
