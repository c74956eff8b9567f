// Tipo de IGIC permitido por año y tolerancia de la cuota frente a base por tipo.
#include "received/ComprobacionesIgicRecibida.h"

#include <gtest/gtest.h>

#include <array>

#include "SIICollections/received/LecturaRecibidasPrueba.h"

namespace {

using namespace libroiva;
using recibidas::MensajeTipoIGICRecibida;

// Text appended after "ERROR GRAVE: EL TIPO IMPOSITIVO " and the rate, with the rate written using
// a decimal comma, as in "13,5".
constexpr const char* kAntes2012 = "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012";
constexpr const char* k2019 = "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN DISTINTAS AL AÑO 2019";
constexpr const char* k2012a2018 =
    "% NO ESTA PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012 E INFERIOR O IGUAL AL AÑO 2019";
// A whole message rather than a suffix: from 2020 on, the cases expect it alone, with no rate in
// front.
constexpr const char* kDesde2020 = "ERROR GRAVE: SOLO SE PERMITEN LOS TIPOS 0%, 1%, 3%, 5%, 7%, 9,5%, 15% y 20%";

TEST(TipoIGICRecibida, AntesYDespuesDeCadaFechaDeLaTabla) {
  struct Caso {
    int anio;
    double tipo;
    std::string mensaje;
  };
  const std::string t = "ERROR GRAVE: EL TIPO IMPOSITIVO ";
  // Each year boundary is tested with one accepted rate and one refused rate on either side; an
  // empty message means the rate is accepted for that year.
  const Caso casos[] = {
      {2011, 7, t + "7" + kAntes2012}, {2011, 2.75, ""},        {2011, 13.5, t + "13,5" + kAntes2012},
      {2012, 13.5, ""},                {2012, 7, t + "7" + k2012a2018}, {2018, 6.5, t + "6,5" + k2012a2018},
      {2019, 6.5, ""},                 {2019, 13.5, t + "13,5" + k2019}, {2019, 7, t + "7" + k2019},
      {2020, 7, ""},                   {2020, 6.5, kDesde2020},  {2026, 1, ""},
      {2021, 9.5, ""},                 {2030, 13, kDesde2020},
  };
  for (const Caso& c : casos) EXPECT_EQ(MensajeTipoIGICRecibida(c.anio, c.tipo), c.mensaje) << c.anio << " " << c.tipo;
}

class ComprobacionesIgicRecibida : public prueba::PruebaRecibidas {};

// The year is taken from grid row 1, column 4. The identifying fields of the message line come
// from the current book line: the line shows 05/03/26, not the grid's date.
TEST_F(ComprobacionesIgicRecibida, LaLineaDelRecorridoYLaFechaDeLaFila) {
  EscribirLibro( {prueba::Recibida("F").Con(kPorcentaje, 9.5),
                                   prueba::Recibida("G").Con(kPorcentaje, 6.5)});
  recibidas::LecturaRecibidas l(v, tipos, "03", "03", false);
  l.FicheroLibroIVA.Open(libro);
  l.FicheroLibroIVA.MoveFirst();
  // The grid year is 2021, so the 9.5 on the first line is accepted and the 6.5 on the second line
  // is refused.
  v.rejilla.TextMatrix(1, 4, "05/03/21");
  std::string resultado = "de antes";
  // An accepted rate leaves the result empty, so the earlier "de antes" is overwritten rather than
  // kept.
  recibidas::ValidarTipoIGICRecibida(l, resultado);
  EXPECT_EQ(resultado, "");
  l.FicheroLibroIVA.MoveNext();
  recibidas::ValidarTipoIGICRecibida(l, resultado);
  EXPECT_EQ(resultado, std::string("40000001\tProveedor Uno\t05/03/26\t7\t20\t") + kDesde2020 + "\r\n");
  v.rejilla.TextMatrix(1, 4, "no es fecha");
  // A grid cell that is not a date makes the year unreadable, and the call throws.
  EXPECT_THROW(recibidas::ValidarTipoIGICRecibida(l, resultado), vb::VbError);
}

TEST_F(ComprobacionesIgicRecibida, CuotaYBaseEnLosLimitesDeLaTolerancia) {
  struct Caso {
    double base, tipo, cuota;
    bool signo;
    const char* regla;  // "" sin línea de tolerancia
  };
  const char* menor = "<=1000";
  const char* mayor = ">1000";
  // Worked case, tolerance 10: base 500 at 7% gives 35. A quota of 26 is 9 away and 46 is 11 away,
  // so only 46 gets the "<=1000" line. Being exactly 10 away, as with 1000 and 80, is still within
  // tolerance. Base 1000.01 switches to the ">1000" wording.
  const Caso casos[] = {
      {500, 7, 35, false, ""},      {500, 7, 26, false, ""},      {500, 7, 46, false, menor},
      {1000, 7, 81, false, menor},  {1000, 7, 80, false, ""},     {1000.01, 7, 80, false, ""},
      {1000.01, 7, 81, false, mayor}, {-2000, 7, -155, false, ""}, {0, 7, 5, false, ""},
      {0, 7, 12, false, menor},     {100, 7, -7, true, menor},    {2000, 7, 150, false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.base) + " " + std::to_string(c.cuota));
    EscribirLibro( {prueba::Recibida("F").Con(kBase, c.base).Con(kPorcentaje, c.tipo)
                                         .Con(kCuota, c.cuota)});
    // The book is rewritten for each case, so a new table is opened and positioned on its only
    // line.
    hosttable::HostTable t;
    t.Open(libro);
    t.MoveFirst();
    std::array<vb::StringBuilder, 3> listas;
    recibidas::ValidarCuotaBase(t, listas, 10.0);
    // Only the third list receives messages from this check; the first two must stay empty.
    EXPECT_EQ(listas[0].Text() + listas[1].Text(), "");
    const std::string avisos = listas[2].Text();
    EXPECT_EQ(avisos.find("ERROR GRAVE: CUOTA Y BASE IMPONIBLE DEBEN TENER EL MISMO SIGNO.") != std::string::npos,
              c.signo);
    if (*c.regla) {
      EXPECT_NE(avisos.find(std::string("ERROR GRAVE: SI [BI] ") + c.regla), std::string::npos) << avisos;
      // The tolerance passed in (10.0) shows up in the message text.
      EXPECT_NE(avisos.find("10 EUROS"), std::string::npos);
    } else {
      EXPECT_EQ(avisos.find("[BI]"), std::string::npos) << avisos;
    }
  }
}

}  // namespace
