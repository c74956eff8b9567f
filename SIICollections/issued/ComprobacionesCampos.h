// Comprobaciones de los campos de texto de una factura emitida antes de enviarla: fecha de
// emisión, número de factura (y número final de una factura resumen), nombre del cliente y
// caracteres de un identificador. Cada una devuelve true si encuentra un problema y entonces
// deja nivel 3 y, salvo la última, el texto de la incidencia; anotarla es cosa de quien llama.
#pragma once
#include <cstdint>
#include <string>

// Mientras vive, "RevisarEspeciales" se lee una sola vez: la clasificación de un libro entero lo
// consulta en cada línea y el ajuste no cambia a mitad de una importación.
class AjusteRevisarEspecialesFijo {
public:
  AjusteRevisarEspecialesFijo();
  ~AjusteRevisarEspecialesFijo();
  AjusteRevisarEspecialesFijo(const AjusteRevisarEspecialesFijo&) = delete;
  AjusteRevisarEspecialesFijo& operator=(const AjusteRevisarEspecialesFijo&) = delete;
};

bool ValidarFechaEmision(const std::string& fechaEmision, int32_t& nivel, std::string& mensaje);
bool ValidarNumeroFactura(const std::string& numero, const std::string& numeroResumenFin, int32_t& nivel,
                          std::string& mensaje);
bool ValidarNombreCliente(const std::string& nombre, int32_t& nivel, std::string& mensaje);
bool ValidarCaracteresNumeroFactura(const std::string& texto, int32_t& nivel);
