/*
 * Builds the number an invoice line is presented under. Issued invoices join series, extended
 * number and the first number of a summary, and keep the summary's last number apart. Received
 * invoices join series with the short or extended number.
 */
#include "host/NumeroFactura.h"

#include "vb/Texto.h"

namespace libroiva {

NumeroEmitida NumeroFacturaEmitida(const std::string& serie, const std::string& extendida, const std::string& resumen,
                                   const std::string& corto, bool anterior) {
  NumeroEmitida r;
  r.numero = vb::Trim(vb::Trim(serie) + " " + vb::Trim(extendida));
  if (!vb::Trim(resumen).empty()) {
    // A "first|last" summary splits on the bar. For example, series "A", empty extended and
    // summary "100|120" give numero "A 100" and fin "A 100 120".
    if (resumen.find('|') != std::string::npos) {
      const auto piezas = vb::Split(resumen, "|");
      r.numero = vb::Trim(r.numero + " " + vb::Trim(piezas[0]));
      r.fin = r.numero + " " + vb::Trim(piezas.size() > 1 ? piezas[1] : "");
    } else {
      r.numero = vb::Trim(r.numero + " " + vb::Trim(resumen));
    }
  }
  // The short number is used only when nothing else gave a number, and never for the previous
  // year.
  if (r.numero.empty() && !anterior) r.numero = vb::Trim(corto);
  return r;
}

std::string NumeroLargoRecibida(const std::string& corto, const std::string& extendida) {
  const std::string ext = vb::Trim(extendida);
  const std::string numero = vb::Trim(corto);
  // Un número en blanco no es un número: sin el extendido la factura se presentaría sin número.
  return vb::Len(ext) > 16 || numero.empty() ? ext : numero;
}

std::string NumeroFacturaRecibida(const std::string& serie, const std::string& corto, const std::string& extendida,
                                  const std::string& resumen) {
  std::string id = vb::Trim(serie) + " " + NumeroLargoRecibida(corto, extendida);
  if (!resumen.empty()) id += " " + vb::Trim(resumen);
  return vb::Trim(id);
}

}  // namespace libroiva
