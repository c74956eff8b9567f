// Tabla de tipos de IGIC permitidos por año y comprobación de una línea del libro.
#include "host/ValidarTipoIGIC.h"

#include <initializer_list>

#include "common/ConversionesTexto.h"
#include "host/LibroIva.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace {

struct FilaTipos {
  int desde, hasta;  // años, ambos incluidos
  // Rates are written with a decimal comma and go through the same TextoANumero as the line's
  // rate, so both sides are compared as numbers.
  std::initializer_list<const char*> tipos;
  const char* antes;    // mensaje: antes + tipo + después, o sólo "antes" si "despues" es nulo
  const char* despues;
};

// La primera fila cuyo intervalo tiene el año manda (2019 va antes que 2012-2019).
const FilaTipos kFilas[] = {
    {-9999, 2011, {"2", "2,75", "4,50", "9", "13", "35"}, "ERROR GRAVE: EL TIPO IMPOSITIVO ",
     "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012"},
    {2019, 2019, {"2", "2,75", "4,50", "6,5", "9", "13", "35"}, "ERROR GRAVE: EL TIPO IMPOSITIVO ",
     "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN DISTINTAS AL AÑO 2019"},
    {2012, 2019, {"2", "2,75", "4,50", "9", "13", "13,5", "35"}, "ERROR GRAVE: EL TIPO IMPOSITIVO ",
     "% NO ESTA PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012 E INFERIOR O IGUAL AL AÑO 2019"},
    {2020, 2025, {"0", "3", "5", "7", "9,5", "15", "20"},
     "ERROR GRAVE: SOLO SE PERMITEN LOS TIPOS 0%, 3%, 5%, 7%, 9,5%, 15% y 20%", nullptr},
    {2026, 99999, {"0", "1", "3", "5", "7", "9,5", "15", "20"},
     "ERROR GRAVE: SOLO SE PERMITEN LOS TIPOS 0%, 1%, 3%, 5%, 7%, 9,5%, 15% y 20%", nullptr},
};

std::string Texto(hosttable::HostTable& t, int16_t campo) { return t.Field(campo, 0).ComoTexto(); }

}  // namespace

void ValidarTipoIGICLibro(hosttable::HostTable& libro, IncidenciasLibro& incidencias) {
  using namespace libroiva;
  // Client, name, invoice date, order and entry columns, each ended by a tab, lead every message
  // this check writes to list 2.
  const std::string prefijo = Texto(libro, kCliente) + "\t" + Texto(libro, kNombre) + "\t" +
                              Texto(libro, kFechaFactura) + "\t" + Texto(libro, kOrden) + "\t" +
                              Texto(libro, kAsiento) + "\t";
  const std::string fechaTexto = Texto(libro, kFechaFactura);
  // Without a date no row can be chosen, so the line is reported and its rate is left unchecked.
  if (vb::Trim(fechaTexto).empty()) {
    incidencias[2].Append(prefijo).Append(
        "ERROR GRAVE: REGISTRO SIN FECHA DE FACTURA, NO SE PUEDE PROCESAR PARA EL SII.\r\n");
    return;
  }
  const auto fecha = vb::TextoAFecha(vb::Trim(fechaTexto));
  // A non-empty date that does not parse raises errTipos to the caller instead of writing an
  // incidence.
  if (!fecha) vb::Raise(vb::errTipos);
  const int anio = fecha->Anio();
  const double tipo = TextoANumero(std::string_view(Texto(libro, kPorcentaje)));
  // Rows are tried in table order and only the first whose range holds the year decides. For
  // example, 2019 stops at the 2019 row and never reaches 2012-2019. A year in no range writes
  // nothing.
  for (const FilaTipos& f : kFilas) {
    if (anio < f.desde || anio > f.hasta) continue;
    for (const char* permitido : f.tipos)
      if (TextoANumero(std::string_view(permitido)) == tipo) return;
    std::string mensaje = f.antes;
    // For example, year 2015 with rate 6.5 gives the 2012-2019 text with the rate between "antes"
    // and "despues". Rows without "despues" write only the fixed list of rates.
    if (f.despues) mensaje += vb::NumeroATexto(tipo) + f.despues;
    incidencias[2].Append(prefijo).Append(mensaje).Append("\r\n");
    return;
  }
}
