// Asientos de dos lados (tipos marcados "I", "IA", "IB", "II" o "IE"), tras cada envío: si la
// primera línea del asiento no está presentada y otra sí, las no presentadas toman su periodo y el
// registro de estado se copia para el otro libro. Antes se copia el libro a una copia fechada.
#pragma once
#include <string>

namespace vistas {

constexpr int kCopiasLibroGuardadas = 5;  // copias fechadas del libro que se conservan

// Ruta de la copia del libro de la empresa para ese instante: "iva01" + empresa + "_" +
// ddmmaaaahhmmss + ".vxd" (con el número de empresa: en la carpeta de datos hay más de una, y
// cada una poda sólo sus copias). Sin sello, el principio del nombre.
std::string RutaCopiaLibro(const std::string& carpeta, const std::string& empresa, const std::string& sello);
void CompletarAsientosDobles();

}  // namespace vistas
