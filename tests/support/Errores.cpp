// Ayudas de las pruebas para los errores del original.
#include "support/Errores.h"

namespace prueba {

std::optional<vb::VbError> ErrorDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const vb::VbError& e) {
    return e;
  }
  return std::nullopt;
}

long NumeroError(const std::function<void()>& f) {
  auto e = ErrorDe(f);
  return e ? e->Numero() : 0;
}

}  // namespace prueba
