// Cálculo de calendario de la fecha de automatización (algoritmo civil proléptico gregoriano).
#include "vb/Fecha.h"

#include <cmath>

#include "vb/Texto.h"
#include "vb/VbError.h"

namespace vb {

namespace {
// Shifts between the civil day counts of DiasDesdeCivil/CivilDesdeDias (day 0 is 01/01/1970) and
// serials (day 0 is 30/12/1899).
constexpr long kDesplazamiento = 25569;  // días del 30/12/1899 al 01/01/1970

// Counts days from 01/01/1970 to y/m/d in the proleptic Gregorian calendar. Years start in March
// so the leap day falls last. An era is 400 years of 146097 days, and negative years are floored.
// Example 01/01/1970: y becomes 1969, era 4, yoe 369, doy 306, doe 135080; 4 × 146097 + 135080 -
// 719468 = 0.
long DiasDesdeCivil(long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long>(doe) - 719468;
}

// Inverse of DiasDesdeCivil: it rebuilds year, month and day from a day count relative to
// 01/01/1970, using the same March-based 400-year eras.
void CivilDesdeDias(long z, int& y, int& m, int& d) {
  z += 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long yy = static_cast<long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

bool Bisiesto(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

// Expects mes from 1 to 12. February gives 29 in leap years and 28 otherwise.
int Fecha::DiasDelMes(int anio, int mes) {
  static const int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mes == 2 && Bisiesto(anio)) return 29;
  return dias[(mes - 1) % 12];
}

// Only years 100-9999 count as valid, the same range that Desde enforces with an overflow error.
bool Fecha::EsFechaValida(int anio, int mes, int dia) {
  return anio >= 100 && anio <= 9999 && mes >= 1 && mes <= 12 && dia >= 1 && dia <= DiasDelMes(anio, mes);
}

// Months are normalised by floor division. Mes 13 gives m0 12, so y is anio + 1 and m is 1. Mes 0
// gives floor(-1/12) = -1, so y is anio - 1 and m is 12. The day is added to the first of the
// month, so day 0 is the last day of the previous month.
Fecha Fecha::Desde(int anio, int mes, int dia, int hora, int minuto, int segundo) {
  if (anio >= 0 && anio < 30) anio += 2000;
  else if (anio >= 30 && anio < 100) anio += 1900;
  long m0 = mes - 1;
  long y = anio + static_cast<long>(std::floor(m0 / 12.0));
  long m = m0 - static_cast<long>(std::floor(m0 / 12.0)) * 12 + 1;
  long dias = DiasDesdeCivil(y, static_cast<unsigned>(m), 1) + (dia - 1) + kDesplazamiento;
  long segundos = static_cast<long>(hora) * 3600 + static_cast<long>(minuto) * 60 + segundo;
  // Whole days are carried out of the seconds. For hora 25, segundos is 90000, diasHora is 1 and
  // 3600 seconds remain.
  long diasHora = static_cast<long>(std::floor(segundos / 86400.0));
  dias += diasHora;
  segundos -= diasHora * 86400;
  // The range check uses the year after month normalisation, so Desde(9999, 13, 1) raises.
  if (y < 100 || y > 9999) Raise(errDesbordamiento);
  double frac = segundos / 86400.0;
  // Antes de 1899 la parte de hora se suma en valor absoluto (la parte entera es negativa).
  return Fecha(dias >= 0 ? dias + frac : dias - frac);
}

// The serial is truncated toward zero and the time comes from the absolute value of the fraction.
// For -1.25, dias is -1 (29/12/1899) and the time is 6:00:00. A fraction that rounds to 86400
// seconds carries one day away from zero.
Fecha::Partes Fecha::Descomponer() const {
  double entero = std::trunc(serial_);
  double frac = std::fabs(serial_ - entero);
  long segundos = std::lround(frac * 86400.0);
  long dias = static_cast<long>(entero);
  if (segundos >= 86400) {
    segundos -= 86400;
    dias += serial_ >= 0 ? 1 : -1;
  }
  Partes p{};
  CivilDesdeDias(dias - kDesplazamiento, p.anio, p.mes, p.dia);
  p.hora = static_cast<int>(segundos / 3600);
  p.minuto = static_cast<int>((segundos / 60) % 60);
  p.segundo = static_cast<int>(segundos % 60);
  return p;
}

int Fecha::Anio() const { return Descomponer().anio; }
int Fecha::Mes() const { return Descomponer().mes; }
int Fecha::Dia() const { return Descomponer().dia; }
int Fecha::Hora() const { return Descomponer().hora; }
int Fecha::Minuto() const { return Descomponer().minuto; }
int Fecha::Segundo() const { return Descomponer().segundo; }

// Uses floor and a non-negative modulo so that negative serials also map into 0-6. Serial 0 gives
// w 0, which is 7 (Saturday). Serial 1 gives (1 + 6) % 7 + 1 = 1 (Sunday).
int Fecha::DiaSemana() const {
  long dias = static_cast<long>(std::floor(serial_));
  // El 30/12/1899 fue sábado (7).
  long w = ((dias % 7) + 7) % 7;
  return static_cast<int>((w + 6) % 7) + 1;
}

// The day number is the gap in civil days from 1 January, plus one, so 1 January gives 1.
int Fecha::DiaDelAnio() const {
  auto p = Descomponer();
  return static_cast<int>(DiasDesdeCivil(p.anio, p.mes, p.dia) - DiasDesdeCivil(p.anio, 1, 1)) + 1;
}

Fecha Fecha::SoloFecha() const { return Fecha(std::trunc(serial_)); }
// Absolute value, matching Descomponer, so -1.25 gives 0.25.
double Fecha::SoloHora() const { return std::fabs(serial_ - std::trunc(serial_)); }

Fecha FechaLocal(std::time_t instante) {
  std::tm t{};
  // If localtime_r fails, the zero date is returned.
  if (!localtime_r(&instante, &t)) return Fecha();
  return Fecha::Desde(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// tm_isdst is -1 so that mktime decides whether daylight saving applies. mktime returns -1 when
// the time cannot be represented.
std::time_t InstanteLocal(Fecha fecha) {
  std::tm t{};
  t.tm_year = fecha.Anio() - 1900;
  t.tm_mon = fecha.Mes() - 1;
  t.tm_mday = fecha.Dia();
  t.tm_hour = fecha.Hora();
  t.tm_min = fecha.Minuto();
  t.tm_sec = fecha.Segundo();
  t.tm_isdst = -1;
  return std::mktime(&t);
}

// numero is truncated toward zero, so 1.9 adds 1 and -1.5 adds -1. Month-based intervals clamp the
// day to the target month: 31/01/2024 plus one "m" gives 29/02/2024. Hours, minutes and seconds go
// through Desde, which carries any overflow into days.
Fecha DateAdd(const std::string& intervalo, double numero, Fecha f) {
  const std::string i = LCase(intervalo);
  const long n = static_cast<long>(std::trunc(numero));
  auto anadirMeses = [&](long meses) {
    int y = f.Anio(), m = f.Mes(), d = f.Dia();
    // Counts months from year 0 so that years and months wrap together. For 11/2023 plus 3, total
    // is 2023 × 12 + 10 + 3, which gives 02/2024.
    long total = static_cast<long>(y) * 12 + (m - 1) + meses;
    int ny = static_cast<int>(total / 12), nm = static_cast<int>(total % 12) + 1;
    int nd = std::min(d, Fecha::DiasDelMes(ny, nm));
    return Fecha::Desde(ny, nm, nd, f.Hora(), f.Minuto(), f.Segundo());
  };
  if (i == "yyyy") return anadirMeses(n * 12);
  if (i == "q") return anadirMeses(n * 3);
  if (i == "m") return anadirMeses(n);
  // Adding whole days to the serial keeps its fractional part, so the time of day is preserved.
  if (i == "d" || i == "y" || i == "w") return Fecha(f.Serial() + n);
  if (i == "ww") return Fecha(f.Serial() + 7 * n);
  if (i == "h") return Fecha::Desde(f.Anio(), f.Mes(), f.Dia(), f.Hora() + static_cast<int>(n), f.Minuto(), f.Segundo());
  if (i == "n") return Fecha::Desde(f.Anio(), f.Mes(), f.Dia(), f.Hora(), f.Minuto() + static_cast<int>(n), f.Segundo());
  if (i == "s") return Fecha::Desde(f.Anio(), f.Mes(), f.Dia(), f.Hora(), f.Minuto(), f.Segundo() + static_cast<int>(n));
  // An interval not listed above raises errLlamadaNoValida.
  Raise(errLlamadaNoValida);
}

long DateDiff(const std::string& intervalo, Fecha desde, Fecha hasta) {
  const std::string i = LCase(intervalo);
  // "yyyy" and "m" compare calendar fields only, so 31/12/2023 to 01/01/2024 counts as 1 year.
  if (i == "yyyy") return hasta.Anio() - desde.Anio();
  if (i == "m") return (hasta.Anio() - desde.Anio()) * 12L + (hasta.Mes() - desde.Mes());
  // Whole days between the floors of the two serials, so the times of day do not affect it.
  long d = static_cast<long>(std::floor(hasta.Serial())) - static_cast<long>(std::floor(desde.Serial()));
  if (i == "d" || i == "y") return d;
  // Weeks truncate toward zero: 13 days give 1.
  if (i == "ww" || i == "w") return d / 7;
  // The serial difference is rounded to whole seconds first. Hours and minutes then truncate
  // toward zero: 5399 s gives 1 h and 89 n.
  double seg = std::round((hasta.Serial() - desde.Serial()) * 86400.0);
  if (i == "h") return static_cast<long>(seg / 3600);
  if (i == "n") return static_cast<long>(seg / 60);
  if (i == "s") return static_cast<long>(seg);
  Raise(errLlamadaNoValida);
}

}  // namespace vb
