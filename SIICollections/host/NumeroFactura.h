// Número con que se presenta una factura del libro, el mismo para la factura y para sus cobros o
// pagos por caja: la agencia identifica la factura por emisor, número y fecha.
#pragma once
#include <string>

namespace libroiva {

struct NumeroEmitida {
  std::string numero;  // vacío si la línea no da número (ejercicio anterior sin serie ni extendido)
  std::string fin;     // último número de un resumen "primero|último"; vacío en los demás
};

// Emitida: serie y número extendido, y el primero de un resumen; sin ellos, el número corto (no en
// el ejercicio anterior).
NumeroEmitida NumeroFacturaEmitida(const std::string& serie, const std::string& extendida, const std::string& resumen,
                                   const std::string& corto, bool anterior);

// Número de una recibida sin su serie: el extendido cuando pasa de 16 caracteres (el corto no lo
// cabe) o cuando el corto está en blanco (el número sólo está en el extendido); si no, el corto.
// Recortado.
std::string NumeroLargoRecibida(const std::string& corto, const std::string& extendida);

// Recibida: serie, un blanco y el número extendido cuando pasa de 16 caracteres (si no, el corto),
// sin blancos en los extremos. `resumen` es el primer número de un asiento resumen, o vacío.
std::string NumeroFacturaRecibida(const std::string& serie, const std::string& corto, const std::string& extendida,
                                  const std::string& resumen = {});

}  // namespace libroiva
