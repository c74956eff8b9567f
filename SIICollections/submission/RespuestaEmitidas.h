// Respuesta de la agencia a un envío del libro de emitidas: se lee el fichero, se rechaza una
// respuesta que falta o que no es una respuesta (falta SOAP, página de error…) con su mensaje, y se
// guarda el veredicto de cada factura en la tabla de estado SII (se crea el registro si no existe)
// y el periodo y el tipo de factura en sus líneas del libro; al final, el listado de lo presentado.
//
// Durabilidad: los cambios de una respuesta en la tabla de estado y en el libro se confirman juntos
// al final; un corte a mitad deja lo de antes, y el fichero de respuesta, que queda en su carpeta,
// se puede importar otra vez para terminar (guardar la misma respuesta dos veces da lo mismo).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace envio {

// Lo que hizo un almacén con una respuesta (para las pruebas y el informe de la ejecución).
struct ResultadoRespuesta {
  bool aceptada = false;  // se leyeron sus líneas
  long lineas = 0;
  long guardadas = 0;     // facturas con su veredicto guardado
  long sinFactura = 0;    // líneas cuya factura no está en la colección (se listan y no se guardan)
  std::vector<std::string> numerosSinFactura;  // sus números de factura
  bool pendiente = false; // tiene veredictos y no se grabó entera: nada grabado, queda para la próxima carga
  std::string listado;    // texto del listado de lo presentado
  long yaGrabadas = 0;    // líneas de una respuesta recuperada cuya factura ya estaba grabada
  long sinLinea = 0;      // documentos registrados para el envío que la respuesta no nombra (vuelven a pendientes)
};

ResultadoRespuesta GrabaRespuestaXML(const std::string& respuesta);
// Lo mismo para una respuesta guardada que se graba al cargar el libro tras un corte: la línea de una
// factura que ya tiene su registro de estado (grabada antes del corte, y por eso fuera de la
// importación) se cuenta en yaGrabadas, sin error.
ResultadoRespuesta GrabaRespuestaXMLRecuperada(const std::string& respuesta);
// La factura de ese número tiene su registro de estado de emitidas (en cualquiera de los dos ejercicios).
bool TieneRegistroEmitidas(const std::string& numero);
// Lo mismo para un fichero de respuesta importado: sin las marcas 16 a 18 de un registro nuevo y
// con un listado de cinco columnas, sin importes.
ResultadoRespuesta GrabaRespuestaXMLManual(const std::string& respuesta);
// Una factura revisada contra la exportación de la agencia queda aceptada ("CORRECTO", sin CSV ni
// error); "estado" vuelve con "CORRECTO". "periodo" va a las líneas del libro del ejercicio actual.
// false si no se guardó (sin id o fuera de la colección).
bool GrabaRespuestaXMLEmitidas(const std::string& clave, std::string& estado, const std::string& periodo,
                               int16_t fila);

// Reordena las filas de un listado por su estado (cuarta celda): incorrectas, aceptadas con
// errores, parcialmente correctas, las demás y las correctas.
std::string TextoEstadoEnvio(const std::string& texto);

}  // namespace envio
