// Registros que la Agencia dio por duplicados al presentarlos otra vez tras perder la respuesta del
// primer envío (tiempo agotado, conexión caída): quedan CORRECTO pero sin CSV, porque la línea de
// una duplicada no lo trae. Cada uno se pide a la Agencia con la consulta de su libro de la
// librería, y se guardan el CSV y la hora de presentación que devuelve. Sirve a emitidas, recibidas
// y operaciones intracomunitarias; los cobros y pagos del criterio de caja se acumulan en la
// Agencia (nunca vuelven como duplicados) y los demás libros no se presentan desde la rejilla.
#pragma once
#include <string>
#include <vector>

namespace envio {

// Un registro tal como lo tiene la Agencia: su número y su emisor como se presentaron, y su prueba.
struct PresentadaAgencia {
  std::string numero, nif, idOtro, csv, hora;
};
// Los registros de la respuesta a la consulta de lo presentado de un libro (0, 1 o 3) guardada en
// "ruta". Una respuesta que no es XML o que es una falta SOAP es un error: no dice qué tiene la Agencia.
std::vector<PresentadaAgencia> LeerConsultaPresentadas(const std::string& ruta, int libro);

// Completa los registros del libro (su índice en la lista de libros de la ventana, que ha de estar
// en él) de la tabla de estado del ejercicio actual que están CORRECTO por "Factura duplicada" y no
// tienen CSV. Devuelve cuántos completó; los que la Agencia no devuelve quedan como estaban (la
// próxima vez se vuelven a pedir). Se llama tras grabar una respuesta y al cargar el libro, hasta que
// cada uno tiene el CSV de la Agencia; una consulta que falla (sin respuesta, una página que no es
// la respuesta, una falta) se informa y cuenta para la ejecución desatendida.
// Las duplicadas cuya línea de respuesta trae el CSV de la factura ya lo tienen: no se consultan.
long CompletarCsvDuplicadas(int libro);

}  // namespace envio
