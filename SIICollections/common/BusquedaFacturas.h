// Búsquedas de una factura en el libro de IVA/IGIC de la empresa abierta y de sus ejercicios
// anteriores (la cadena de entradas "Empresa Anterior" de los ficheros de empresa), y en la
// tabla de estado SII. Los lectores, clasificadores y constructores de mensajes completan así las
// facturas rectificativas con la fecha (y los importes) de la factura que rectifican.
#pragma once
#include <string>

// Fecha de la factura de la cuenta (y NIF, si se da) con ese número: el texto del campo 11 de su
// línea, o con "detalle" fecha|base|cuota|cuota de recargo (campos 11, 6, 17 y 18) de la línea
// cuyo tipo (campo 13) es "tipo" (la última que lo tenga, si hay varias). Busca en el libro de
// la empresa abierta y, si no tiene la factura, en los de hasta cuatro ejercicios anteriores.
// Deja al día RutaEmpresaAnterior, NumeroEmpresaAnterior y CarpetaEmpresaAnterior (el ejercicio
// anterior de la empresa abierta). "" si no la encuentra o el número está en blanco. Un error se
// avisa (salvo en desatendido) y la búsqueda sigue con su paso siguiente.
// "libroLinea": el libro de la línea que rectifica, si se sabe. Una línea del libro del ejercicio
// anterior busca primero en él y después en los ejercicios de antes, nunca en el abierto: un
// proveedor que empieza la numeración cada año tiene en el ejercicio abierto otra factura con ese
// número, posterior a la rectificativa. Un libro que no es ni el abierto ni el anterior se mira
// primero y después como sin él.
std::string SaberFechaFactura(const std::string& cuenta, const std::string& nif, const std::string& numeroFactura,
                              bool detalle, const std::string& tipo, const std::string& libroLinea = {});

// La misma búsqueda en los libros de los ejercicios anteriores, a partir del que describen las
// variables del ejercicio anterior (que no cambia, salvo completar NumeroEmpresaAnterior si
// falta). Sin manejador: sus errores llegan a quien llama.
std::string BuscarFacturaEmpresaAnterior(const std::string& cuenta, const std::string& nif,
                                         const std::string& numeroFactura, bool detalle, const std::string& tipo);

// Número de empresa (los dos primeros caracteres) de un fichero de empresa; "" si no existe.
// Un nombre sin carpeta se busca en CarpetaDatos y sin extensión se le pone ".VXT".
std::string SufijoEmpresaAnterior(const std::string& ficheroEmpresa);

// Ruta de un fichero de empresa nombrado en una entrada "Empresa Anterior": con ".VXT" si le
// falta y en CarpetaDatos si no lleva carpeta.
std::string RutaFicheroEmpresa(const std::string& entrada);

// ID (campo 99, sin blancos) del primer registro de la tabla de estado SII con ese estado, NIF,
// fecha de operación y número de factura (tal como los guarda la tabla); "" si no hay. Un error se
// avisa (salvo en desatendido).
std::string SaberIdSII(const std::string& estado, const std::string& nif, const std::string& fechaOperacion,
                       const std::string& numeroFactura);
