// Comprobaciones de los campos de texto de una factura emitida antes de enviarla: fecha de
// emisión, número de factura (y número final de una factura resumen), nombre del cliente y
// caracteres de un identificador. Cada una devuelve true si encuentra un problema y entonces
// deja nivel 3 y, salvo la última, el texto de la incidencia; anotarla es cosa de quien llama.
#pragma once
#include <cstdint>
#include <string>

bool ValidarFechaEmision(const std::string& fechaEmision, int32_t& nivel, std::string& mensaje);
bool ValidarNumeroFactura(const std::string& numero, const std::string& numeroResumenFin, int32_t& nivel,
                          std::string& mensaje);
bool ValidarNombreCliente(const std::string& nombre, int32_t& nivel, std::string& mensaje);
bool ValidarCaracteresNumeroFactura(const std::string& texto, int32_t& nivel);
