// Registros de estado de una línea de respuesta de los libros por rejilla: la agencia nombra cada
// registro sólo por su serie y número en un texto (y, en recibidas, por el emisor); la tabla guarda
// número y serie aparte. Se prueba una serie fija de selecciones, de la exacta a las más sueltas, y
// el número de la línea puede quedar reescrito en la forma con la que se encontraron.
#pragma once
#include <string>

namespace hosttable {
class HostTable;
}

namespace envio {

struct LineaBuscada {
  std::string numSerie;   // entrada y salida: la forma final va al listado
  std::string nifEmisor;  // del bloque del emisor (sólo respuestas de recibidas)
  std::string idOtro;
  bool esRecibidas = false;
  bool esBajaRecibida = false;
  bool esAnulado = false;
  bool ejercicioActual = true;  // la caja de duplicados sólo en el ejercicio actual
};

// Deja la tabla en la selección final, en su primer registro.
void BuscarRegistrosLinea(hosttable::HostTable& tabla, LineaBuscada& linea);

}  // namespace envio
