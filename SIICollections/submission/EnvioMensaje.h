// Envío del último mensaje generado a la agencia con SiiUtil.Enviar_SII de la librería y reparto
// de la respuesta guardada al almacén del libro elegido en la ventana: emitidas (salvo bajas),
// cobros en metálico, o el de los libros por rejilla (también las bajas de emitidas). Una respuesta
// que ninguna carpeta admitió llega al almacén desde la memoria (RespuestaEnMemoria).
#pragma once
#include <cstdint>
#include <string>

namespace envio {

// tipo_envio: índice de la tabla de direcciones (el del libro elegido). El texto no se usa.
void Enviar_Xml(int16_t tipo_envio, bool es_consulta, bool es_anulado, const std::string& texto = {});

}  // namespace envio
