// Aviso de una factura que tiene otro libro.
#include "host/FacturasOtroLibro.h"

#include "vb/Texto.h"

namespace libroiva {

bool FacturasOtroLibro::EsOtro(const std::string& libroRegistro) const {
  const std::string libro = vb::UCase(vb::Trim(libroRegistro));
  // The comparison ignores case. A blank book never counts as another, and the own name is
  // uppercased but not trimmed.
  return !libro.empty() && libro != vb::UCase(propio_);
}

std::string FacturasOtroLibro::Aviso(const std::string& factura, const std::string& idSii,
                                     const std::string& libroRegistro) {
  // insert reports false for an ID already named, so each ID yields one notice for the lifetime of
  // this object.
  if (!EsOtro(libroRegistro) || !nombrados_.insert(vb::Trim(idSii)).second) return {};
  return "AVISO: LA FACTURA " + vb::Trim(factura) + " ESTÁ EN EL LIBRO " + vb::UCase(vb::Trim(libroRegistro)) +
         " (ID SII " + vb::Trim(idSii) + "): NO SE LEE EN ESTE LIBRO NI SE PRESENTA EN ÉL";
}

}  // namespace libroiva
