// Fechas de grabación del libro de IVA/IGIC tomadas del diario: cuando las recibidas se presentan
// por fecha de grabación, las líneas que no la tienen la toman del asiento del diario.
#pragma once
#include <string>

// Rellena cada fecha de grabación vacía del libro de la empresa con la de su asiento en el
// diario (vacía si el diario no lo tiene). Cada pareja asiento-fecha contable se busca una vez.
// Sin manejador propio: un error del componente llega a quien llama.
void RellenarFechaGrabacion();

// Reescribe la fecha de grabación de todas las líneas del libro con la de su asiento en el diario;
// una línea cuyo asiento el diario no tiene, o tiene sin fecha, conserva la suya. Sin manejador.
void ReescribirFechasGrabacion();

// Fecha de grabación del asiento del diario con esa fecha y ese número; "" si no está. Con varios,
// la del primero en el orden del diario.
std::string LeerExtraAsiento(const std::string& fecha, const std::string& asiento);
