// Deshacer el registro de un envío fallido: los documentos vuelven a quedar pendientes.
// - DeshacerRegistroPorId (libros por rejilla): borra los registros de estado de los ids de la
//   lista de pendientes de la orden en curso y vacía el ID SII de sus líneas del libro.
// - DeshacerRegistroEmitidas (libro de emitidas): borra los registros de estado de las facturas
//   del último mensaje de emitidas y vacía el periodo de presentación de sus líneas.
// Con más de 50 registros o líneas se hace antes una copia de seguridad. Emitidas, sólo la empresa
// actual; los libros por rejilla, también la del ejercicio anterior, donde el registro pone sus filas
// de fecha anterior al ejercicio.
#pragma once

namespace envio {

// Los errores se pasan por alto (cada paso sigue). Sólo obra con la pestaña "Pendientes" (0) a la
// vista; con cualquier otra no hace nada.
void DeshacerRegistroPorId();
// Los errores llegan a quien llama.
void DeshacerRegistroEmitidas();

// Umbral de envío del mensaje de emitidas: 1 si se excluyen avisos, si no 2 si se excluyen
// errores, si no 3. Entran en el mensaje las facturas con nivel de incidencia menor.
int UmbralEnvioEmitidas();

}  // namespace envio
