// Comprobaciones de importes de una recibida de IGIC: el tipo permitido por el año de la
// operación y la cuota frente a base por tipo con su tolerancia. Las llama la clasificación de la
// clave "I" en el régimen de IGIC; lo que encuentran va a la lista de avisos.
#pragma once
#include <array>
#include <string>

#include "vb/StringBuilder.h"

namespace hosttable {
class HostTable;
}

namespace recibidas {

struct LecturaRecibidas;

// Tipo de la línea (campo 13) según el año de la fecha de la columna 4 de la fila. "resultado"
// queda vacío si está permitido, o con la línea de incidencia. Una columna 4 que no es fecha es un
// error de quien llama.
void ValidarTipoIGICRecibida(LecturaRecibidas& l, std::string& resultado);
// Lo mismo con el año y la línea dados (lo que hace la de arriba una vez leídos).
std::string MensajeTipoIGICRecibida(int anio, double tipo);

// Cuota frente a base por tipo de la línea en que está "libro": mismo signo, y diferencia dentro
// del 1 % de la base (hasta 1000) o de la tolerancia. Las líneas van a incidencias[2].
void ValidarCuotaBase(hosttable::HostTable& libro, std::array<vb::StringBuilder, 3>& incidencias,
                      const double& tolerancia);

}  // namespace recibidas
