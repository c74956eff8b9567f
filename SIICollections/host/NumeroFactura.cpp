#include "host/NumeroFactura.h"

#include "vb/Texto.h"

namespace libroiva {

NumeroEmitida NumeroFacturaEmitida(const std::string& serie, const std::string& extendida, const std::string& resumen,
                                   const std::string& corto, bool anterior) {
  NumeroEmitida r;
  r.numero = vb::Trim(vb::Trim(serie) + " " + vb::Trim(extendida));
  if (!vb::Trim(resumen).empty()) {
    if (resumen.find('|') != std::string::npos) {
      const auto piezas = vb::Split(resumen, "|");
      r.numero = vb::Trim(r.numero + " " + vb::Trim(piezas[0]));
      r.fin = r.numero + " " + vb::Trim(piezas.size() > 1 ? piezas[1] : "");
    } else {
      r.numero = vb::Trim(r.numero + " " + vb::Trim(resumen));
    }
  }
  if (r.numero.empty() && !anterior) r.numero = vb::Trim(corto);
  return r;
}

std::string NumeroFacturaRecibida(const std::string& serie, const std::string& corto, const std::string& extendida,
                                  const std::string& resumen) {
  const std::string ext = vb::Trim(extendida);
  std::string id = vb::Trim(serie) + " " + (vb::Len(ext) > 16 ? ext : vb::Trim(corto));
  if (!resumen.empty()) id += " " + vb::Trim(resumen);
  return vb::Trim(id);
}

}  // namespace libroiva
