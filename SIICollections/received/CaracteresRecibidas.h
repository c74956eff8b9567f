// Caracteres que la agencia rechaza en el número de factura (o la serie), el nombre y el NIF de
// una recibida, y la clase de rectificación de la clave de operación según el tipo de la línea.
#pragma once
#include <string>

namespace recibidas {

struct LecturaRecibidas;

// true si el texto lleva un carácter rechazado. Los dos primeros no miran nada con el ajuste
// "RevisarEspeciales" a 1; el del NIF no lo lee.
bool FacturaConCaracteresNoValidos(const std::string& texto);
bool NombreConCaracteresNoValidos(const std::string& texto);
bool NifConCaracteresNoValidos(const std::string& texto);

// Clave de la familia de las rectificativas: la clave si empieza por "D", "S" o "J"; si no, la
// clase del tipo de la línea actual del recorrido cuando empieza por "D" (dos caracteres, en
// mayúsculas), o "D".
std::string ClaseTipoImpuesto(LecturaRecibidas& l, const std::string& clave);

}  // namespace recibidas
