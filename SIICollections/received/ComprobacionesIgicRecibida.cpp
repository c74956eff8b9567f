// Tipo de IGIC por año y tolerancia de la cuota (ver ComprobacionesIgicRecibida.h).
#include "received/ComprobacionesIgicRecibida.h"

#include <cmath>
#include <initializer_list>

#include "common/ConversionesTexto.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "received/LectorRecibidas.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace recibidas {

using namespace libroiva;

namespace {

// Tipos permitidos por periodo, en el orden en que se prueban (2019 antes que 2012-2019).
struct PeriodoTipos {
  int desde, hasta;  // años, ambos incluidos
  std::initializer_list<double> tipos;
  const char* sufijo;  // nulo: mensaje fijo sin el tipo
};
// Only the first period that contains the year is used. 2019 falls inside both the second and the
// third period; the second comes first, so 2019 accepts 6.5 and rejects 13.5. Example: year 2015
// with rate 6.5 falls in the third period, no rate matches, and the message uses that period's
// suffix.
const PeriodoTipos kPeriodos[] = {
    {-99999, 2011, {2, 2.75, 4.5, 9, 13, 35}, "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012"},
    {2019, 2019, {2, 2.75, 4.5, 6.5, 9, 13, 35}, "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN DISTINTAS AL AÑO 2019"},
    {2012, 2019, {2, 2.75, 4.5, 9, 13, 13.5, 35},
     "% NO ESTA PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012 E INFERIOR O IGUAL AL AÑO 2019"},
    {2020, 99999, {0, 1, 3, 5, 7, 9.5, 15, 20}, nullptr},
};
constexpr const char* kMensajeDesde2020 = "ERROR GRAVE: SOLO SE PERMITEN LOS TIPOS 0%, 1%, 3%, 5%, 7%, 9,5%, 15% y 20%";

// Prefix of an incidence line: five fields of the table's current record, each read at index 0 and
// each followed by a tab.
std::string Prefijo(hosttable::HostTable& t) {
  const auto f = [&](int16_t c) { return t.FieldText(c, 0) + "\t"; };
  return f(kCliente) + f(kNombre) + f(kFechaFactura) + f(kOrden) + f(kAsiento);
}

// Reads the field's text and converts it with TextoANumero.
double Numero(hosttable::HostTable& t, int16_t campo) {
  return TextoANumero(std::string_view(t.FieldText(campo, 0)));
}

}  // namespace

// Rates are compared with a 1e-9 margin. An empty result means the rate is allowed, or no period
// covers the year. Example: 2021 with rate 7 returns empty, and 2021 with 6.5 returns
// kMensajeDesde2020.
std::string MensajeTipoIGICRecibida(int anio, double tipo) {
  for (const PeriodoTipos& p : kPeriodos) {
    if (anio < p.desde || anio > p.hasta) continue;
    for (double permitido : p.tipos)
      if (std::fabs(permitido - tipo) < 1e-9) return {};
    if (!p.sufijo) return kMensajeDesde2020;
    return "ERROR GRAVE: EL TIPO IMPOSITIVO " + vb::NumeroATexto(tipo) + p.sufijo;
  }
  return {};
}

// resultado is cleared first, so a raise on a column 4 that is not a date leaves it empty. The
// year comes from that column, not from a book field.
void ValidarTipoIGICRecibida(LecturaRecibidas& l, std::string& resultado) {
  resultado.clear();
  const std::string prefijo = Prefijo(l.FicheroLibroIVA);
  const auto fecha = vb::TextoAFecha(vb::Trim(l.Celda(4)));
  if (!fecha) vb::Raise(vb::errTipos);
  const std::string mensaje = MensajeTipoIGICRecibida(fecha->Anio(), Numero(l.FicheroLibroIVA, kPorcentaje));
  if (!mensaje.empty()) resultado = prefijo + mensaje + "\r\n";
}

// The sign check and the amount check are independent, so one line can add two messages. A zero
// base or a zero quota never fails the sign check.
void ValidarCuotaBase(hosttable::HostTable& libro, std::array<vb::StringBuilder, 3>& incidencias,
                      const double& tolerancia) {
  const std::string prefijo = Prefijo(libro);
  const double b = Numero(libro, kBase), c = Numero(libro, kCuota), tipo = Numero(libro, kPorcentaje);
  // 2. Signo.
  if ((b > 0 && c < 0) || (b < 0 && c > 0))
    incidencias[2].Append(prefijo + vb::UCase("ERROR GRAVE: Cuota y base imponible deben tener el mismo signo.") + "\r\n");
  // 3-5. Cuota esperada y tolerancia (los límites pasan). Un margen de redondeo evita que una
  // diferencia exactamente igual al límite falle por la representación binaria.
  const double esperada = b * tipo / 100;
  const double diferencia = std::fabs(c - esperada);
  constexpr double kEpsilon = 1e-9;
  const std::string tol = vb::NumeroATexto(tolerancia);
  // Bases up to 1000, including every negative base, fail only when the difference exceeds both
  // the 1 % of the absolute base and the tolerance. Example: base 500 at 7 % with quota 36: the
  // expected quota is 35 and the difference of 1 is under 5, so it passes. A base of -2000 uses
  // this branch with a limit of 20.
  if (b <= 1000) {
    if (diferencia > std::fabs(b) / 100 + kEpsilon && diferencia > tolerancia + kEpsilon)
      incidencias[2].Append(prefijo +
                            vb::UCase("ERROR GRAVE: Si [BI] <=1000: [Cuota]=([Base] * tipo) +/- 1% de [BI] (y en todo "
                                      "caso se admite una diferencia de +/- " +
                                      tol + " euros).") +
                            "\r\n");
  } else if (diferencia > tolerancia + kEpsilon) {
    // Above 1000 only the tolerance counts. Example: base 2000 at 7 % with quota 141 and tolerance
    // 0.5: the difference is 1, so this message is added.
    incidencias[2].Append(prefijo + vb::UCase("ERROR GRAVE: Si [BI] >1000: [Cuota]=([Base] * tipo) +/- " + tol +
                                              " euros.") +
                          "\r\n");
  }
}

}  // namespace recibidas
