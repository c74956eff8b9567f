// Respuesta de la agencia a un envío de los libros por rejilla (recibidas, operaciones
// intracomunitarias, cobros y pagos de criterio de caja) y a toda baja enviada desde la ventana
// principal salvo la de cobros en metálico. Los registros de estado existen antes del envío (se
// registraron como "INCORRECTO"); si la agencia rechaza el envío o no hay respuesta, se deshace el
// registro de este envío y no se guarda nada. Si no, cada línea de la respuesta busca sus
// registros y guarda su veredicto, su historia y la anulación, y el periodo en las líneas del libro;
// al final, el listado de lo presentado. Los cambios de una respuesta se confirman juntos.
#pragma once
#include <string>

#include "submission/RespuestaEmitidas.h"

namespace envio {

ResultadoRespuesta Graba_Resultados(const std::string& respuesta, bool es_anulado, bool grabar);
// La misma para las respuestas de una revisión; sólo cambia el registro de sus errores.
ResultadoRespuesta Graba_ResultadoRevision(const std::string& respuesta, bool es_anulado, bool grabar);

}  // namespace envio
