// Envío HTTPS de un mensaje con el certificado activo.
#pragma once
#include <cstdint>
#include <string>

namespace VxSIIGCol {

// Envía el fichero del mensaje a la dirección del índice dado de la tabla de direcciones y guarda
// la respuesta a su lado; devuelve la ruta de la respuesta, vacía si el envío falló.
std::string Enviar_SII(const std::string& rutaXml, int16_t tipoDeEnvio);

}  // namespace VxSIIGCol
