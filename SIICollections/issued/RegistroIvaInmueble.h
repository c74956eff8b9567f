// Dos reglas por línea del libro de la clasificación de emitidas: el ajuste de las dos claves del
// tipo impositivo a la propia línea (cliente de contado, letras rectificativas "F" y "K", cuenta
// del cliente), que puede dar la clave "NI" que deja fuera la factura; y los inmuebles
// arrendados de una línea de arrendamiento, o la incidencia de que faltan.
#pragma once
#include <string>

#include "issued/IncidenciasEmitidas.h"

class COLIVAIGIC;
class DETIVAIGIC;
class COLEMITIDAS;
class DETEMITIDAS;

// Reescribe en su sitio la clave de operación y la segunda clave. Sin incidencias.
void AsignarDatosRegistroIVA(const COLIVAIGIC& factura, const DETIVAIGIC& linea, bool clienteContado,
                             std::string& claveOperacion, std::string& segundaClave);

// Añade los DETARRENDAMIENTO de la lista de inmuebles de la línea (partes separadas por "|":
// situación y referencia del primero en 0 y 1, de los siguientes en 3-4, 5-6…) o anota que
// faltan (salvo con la clave principal "11"). El desglose y las claves no se leen.
void AsignarDatosInmueble(COLEMITIDAS& registro, DETEMITIDAS& desglose, const DETIVAIGIC& linea,
                          const std::string& claveOperacion, const std::string& segundaClave,
                          const std::string& prefijo, ListasIncidencias& listas, std::string& incidencia,
                          std::string& clavePrincipal);
