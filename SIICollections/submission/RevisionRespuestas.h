// Revisiones de la tabla de estado SII: contra la exportación CSV de las facturas emitidas que da
// la agencia (o una respuesta XML de revisión), y los registros rechazados de este ejercicio que
// el ejercicio anterior tiene con su resultado.
#pragma once
#include <string>

namespace envio {

// Botón de revisión (sólo con "DepDesarrollo"): pide el fichero y lo revisa por su extensión.
void ImageComp_Click();
// Cada factura de la rejilla de emitidas que está en la exportación queda aceptada. Una línea de
// la exportación es la de la factura cuando su primer campo es el número entero (nunca una
// coincidencia dentro de otro número, importe o fecha). Devuelve las facturas guardadas.
long ComprobaciondesdeCSV(const std::string& ruta);
// Copia el CSV y el estado del registro del ejercicio anterior con el mismo id en cada registro
// "INCORRECTO" de este ejercicio.
void Revisarfacturasdesteañoconelanterior();

}  // namespace envio
