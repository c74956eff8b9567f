// Informes "Datos Presentados" de la ejecución desatendida: el listado en PDF en la carpeta PDF del
// anfitrión, copiado bajo la carpeta de trabajo SII (Informes/año/mes/) con la fecha en el nombre y
// anotado como adjunto del correo del informe. También la conversión de importes para los listados.
#pragma once
#include <string>

namespace envio {

// Escribe el listado como PDF "titulo.pdf", lo copia y pone la ruta de la copia en "adjunto" sólo
// si la copia salió bien. Devuelve la ruta de la copia ("" si no hubo PDF o falló la copia).
// nombreCopia: el de la copia sin la fecha, si no es el título.
std::string GuardarInformePdf(const std::string& titulo, const std::string& cuerpo, const std::string& cabeceras,
                              const std::string& formatos, std::string& adjunto, const std::string& nombreCopia = {});

// Filas de ocho celdas (ejercicio actual: con base, cuota y total) en la forma de cinco del informe
// de la desatendida (NIF, nombre, documento, estado, descripción); las de cinco quedan igual.
std::string FilasDeCinco(const std::string& listado);

// Un mensaje como informe "Datos Presentados Emitidas" de una columna "Desc. Error".
void InformeDatosPresentadosEmitidas(const std::string& mensaje);

// Importe de un listado en el formato de números del programa (coma decimal, sin millares). Lee
// tanto la forma del programa ("1234,5") como la de la agencia con punto decimal ("1234.5").
std::string ImporteListado(const std::string& texto);
std::string ImporteListado(double valor);

}  // namespace envio
