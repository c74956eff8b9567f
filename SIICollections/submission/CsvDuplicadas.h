// Facturas que la Agencia dio por duplicadas al presentarlas otra vez tras perder la respuesta del
// primer envío (tiempo agotado, conexión caída): quedan CORRECTO pero sin CSV, porque la línea de
// una duplicada no lo trae. Cada una se pide a la Agencia con la consulta del libro de emitidas de
// la librería, y se guardan el CSV y la hora de presentación que devuelve.
#pragma once

namespace envio {

// Completa los registros de emitidas de la tabla de estado del ejercicio actual que están CORRECTO
// por "Factura duplicada" y no tienen CSV. Devuelve cuántos completó; los que la Agencia no
// devuelve quedan como estaban (la próxima vez se vuelven a pedir).
long CompletarCsvDuplicadas();

}  // namespace envio
