// Registros que la Agencia dio por duplicados al presentarlos otra vez tras perder la respuesta del
// primer envío (tiempo agotado, conexión caída): quedan CORRECTO pero sin CSV, porque la línea de
// una duplicada no lo trae. Cada uno se pide a la Agencia con la consulta de su libro de la
// librería, y se guardan el CSV y la hora de presentación que devuelve. Sirve a emitidas, recibidas
// y operaciones intracomunitarias; los cobros y pagos del criterio de caja se acumulan en la
// Agencia (nunca vuelven como duplicados) y los demás libros no se presentan desde la rejilla.
#pragma once

namespace envio {

// Completa los registros del libro (su índice en la lista de libros de la ventana, que ha de estar
// en él) de la tabla de estado del ejercicio actual que están CORRECTO por "Factura duplicada" y no
// tienen CSV. Devuelve cuántos completó; los que la Agencia no devuelve quedan como estaban (la
// próxima vez se vuelven a pedir).
long CompletarCsvDuplicadas(int libro);

}  // namespace envio
