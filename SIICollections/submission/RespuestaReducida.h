// Almacén reducido de la respuesta a un envío de recibidas leída de un fichero: busca el registro
// sólo por número y libro "RECIBIDAS", escribe estado, error y CSV sin las reglas de estado, y el
// periodo dado en el libro; si la factura no tiene registro, lo crea desde sus líneas del libro y
// su fila de la rejilla. Ninguna orden lo usa hoy. Como los demás almacenes: se graba entero o
// nada (un fallo de las tablas lo deja todo como estaba, "pendiente"), un registro aceptado conserva
// su CSV y cada fallo se dice con su caja cuando hay pantalla.
#pragma once
#include <string>

#include "submission/RespuestaEmitidas.h"

namespace envio {

ResultadoRespuesta Graba_ResultadosManual(const std::string& respuesta, bool es_anulado, const std::string& periodo);

}  // namespace envio
