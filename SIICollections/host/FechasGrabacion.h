// Fechas de grabación del libro de IVA/IGIC tomadas del diario: cuando las recibidas se presentan
// por fecha de grabación, las líneas que no la tienen la toman del asiento del diario.
#pragma once
#include <string>

// Rellena cada fecha de grabación vacía del libro de la empresa con la de su asiento en el
// diario (vacía si el diario no lo tiene). Cada pareja asiento-fecha contable se busca una vez.
// Sin manejador propio: un error del componente llega a quien llama.
void RellenarFechaGrabacion();

// Fecha de grabación del asiento del diario con esa fecha y ese número; "" si no está. Con varios,
// la del primero en el orden del diario.
std::string LeerExtraAsiento(const std::string& fecha, const std::string& asiento);
