// Consultas de un registro de la tabla de estados desde el menú de la rejilla: la página de cotejo
// del CSV en la Agencia, el error de rechazo y la nota de anulación o el histórico. Sólo leen.
#pragma once
#include <string>

namespace vistas {

// Dirección de la página de cotejo del CSV: servidor del ajuste "ServidorCotejoCSV" (sección de la
// empresa, programa "SII") + ruta y consulta fijas; el CSV va codificado y es la última clave.
std::string DireccionCotejoCSV(const std::string& csv);
// Codificación de un valor de una dirección web (RFC 3986: lo que no es letra, cifra o -._~ va %XX).
std::string CodificarValorUrl(const std::string& valor);

void ConsultarAnulacion(const std::string& estado, const std::string& nif, const std::string& fecha,
                        const std::string& numero);
// Histórico de un registro de emitidas por su ID (pestaña "Correcto").
void ConsultarAnulacionEmitida(const std::string& id);
void ConsultarCSV(const std::string& id);
void ConsultarError(const std::string& id);

}  // namespace vistas
