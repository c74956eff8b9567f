// Almacén de la respuesta de la agencia a la declaración de cobros en metálico (libro 4) y a la
// baja de uno de sus registros. Cada línea de un alta busca su cliente en la colección por su NIF
// o identificador y crea o pone al día su registro de control (libro COBROSMETALICO, la cuenta en
// la serie) con el estado, el CSV de esta respuesta y el histórico; cada línea de una baja aceptada
// marca anulado el registro del cliente. Al final, el informe y la colección se suelta. Un envío
// fallido o rechazado entero no escribe nada y deja la colección para volver a enviarla. Una
// respuesta se graba entera o nada: si la tabla de estado no la admite (ocupada, disco lleno) no
// queda nada grabado, la colección sigue y la respuesta queda pendiente (la graba la próxima carga
// del libro, ver CargarCobrosMetalico).
#pragma once
#include <string>

#include "submission/RespuestaEmitidas.h"

namespace cobrosmetalico {

// "aceptada": la respuesta traía veredictos; "pendiente": los traía y no se grabaron. Quien llama
// lleva la cuenta de los envíos sin veredicto y de las respuestas pendientes.
envio::ResultadoRespuesta GrabarRespuestaHaciendaCobrosMetalicoXML(const std::string& respuesta, bool esAnulado);

// Cuenta del cliente cuya baja se está enviando (la columna "Cuenta" de la fila); la pone la
// anulación antes del envío y la quita después. Vacía: el registro se busca por el NIF de la línea.
std::string& CuentaBajaEnCurso();

// Lo que la agencia contestó a una baja, para decírselo al usuario.
struct ResultadoBaja {
  long lineas = 0;
  long anuladas = 0;       // registros de control marcados "ANULADO"
  std::string rechazos;    // estado, código y descripción de cada línea no aceptada
  std::string inexistentes;  // las líneas 3001: la Agencia no tenía el registro vigente
};

}  // namespace cobrosmetalico
