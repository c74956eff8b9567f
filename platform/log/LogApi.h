// Cliente del registro de errores del paquete: recibe cada registro JSON de error y lo añade como
// una línea a logs/errors.jsonl de la instalación (carpeta creada si falta, fichero en modo 0600).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace logapi {

class LogApi {
public:
  virtual ~LogApi() = default;
  std::string Aplicacion;
  std::string NumSerie;
  int16_t TimeoutMilliseconds = 0;
  // Lanza std::runtime_error si no puede escribir (quien llama se lo traga).
  virtual void SendErrorLog(const std::string& nivel, const std::string& componente, const std::string& operacion,
                            long numeroError, const std::string& mensaje, const std::string& registroJson);
};

// Crea el cliente "por su nombre": las pruebas pueden poner una fábrica que falle o que anote.
std::shared_ptr<LogApi> CrearLogApi();
using Fabrica = std::shared_ptr<LogApi> (*)();
void EstablecerFabrica(Fabrica fabrica);  // nullptr vuelve a la de fichero

// Ruta del fichero de registros de la instalación actual.
std::string RutaRegistro();

}  // namespace logapi
