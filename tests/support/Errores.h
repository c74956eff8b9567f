// Ayudas de las pruebas para los errores del original que lanza una operación.
#pragma once
#include <functional>
#include <optional>

#include "vb/VbError.h"

namespace prueba {

// El error que lanza f, o nullopt si no lanza ninguno.
std::optional<vb::VbError> ErrorDe(const std::function<void()>& f);
// Su número, o 0 si no lanza.
long NumeroError(const std::function<void()>& f);

}  // namespace prueba
