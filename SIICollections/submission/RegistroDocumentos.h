// Registro de los documentos de un envío de los libros por rejilla en la tabla de estado SII antes
// de enviarlo: un registro "INCORRECTO" por fila de la rejilla que aún no tiene, con su id anotado
// en la lista de pendientes para deshacerlo si el envío falla; o el refresco de una fila.
#pragma once
#include <cstdint>
#include <string>

namespace envio {

// id en blanco: registra todas las filas, todas o ninguna (false si no se pudo: entonces no se envía);
// si no, reescribe los campos 1 a 29 del registro de la fila "linea". El tercer argumento no se usa.
bool Graba_documentos(const std::string& id, int16_t linea, int16_t sinUso = 0);

}  // namespace envio
