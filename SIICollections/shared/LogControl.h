// Registros estructurados de error: una línea JSON por error atrapado, entregada al cliente de
// registro del paquete. La llevan las dos entregas (programa y librería) con el mismo
// comportamiento; escribir un registro nunca molesta a quien llama.
#pragma once
#include <cstdint>
#include <string>

// Punto de entrada de los manejadores: lee el error en tratamiento (vb::Err()); si su número es 0
// no hace nada; si no, envía el registro y deja el error en tratamiento como estaba.
void LogControl_RegistrarError(const std::string& evento, const std::string& categoria, const std::string& componente,
                               const std::string& operacion, const std::string& paso, int32_t linea,
                               const std::string& contexto);

void LogControl_EnviarLogError(const std::string& evento, const std::string& categoria, const std::string& componente,
                               const std::string& operacion, const std::string& paso, long numero,
                               const std::string& descripcion, const std::string& origen, int32_t linea,
                               const std::string& contexto);

std::string LogControl_ConstruirJson(const std::string& evento, const std::string& categoria,
                                     const std::string& componente, const std::string& operacion,
                                     const std::string& paso, long numero, const std::string& descripcion,
                                     const std::string& origen, int32_t linea, const std::string& contexto);

std::string LogControl_NuevoCorrelationId();
std::string LogControl_EscaparJson(const std::string& texto);
std::string LogControl_Truncar(const std::string& texto, long n);

// Nombre de la entrega que escribe (sin extensión); cada entrega fija el suyo al arrancar.
void LogControl_EstablecerAplicacion(const std::string& nombre);
const std::string& LogControl_Aplicacion();
// Tipo fijo de error que llevan todos los registros.
extern const char* const LogControl_TipoError;

// Estado de proceso (guarda y contador), para las pruebas.
void LogControl_Reiniciar();
void LogControl_PonerGuarda(bool valor);
