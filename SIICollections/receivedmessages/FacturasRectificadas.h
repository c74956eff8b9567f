// Fecha (y, si se piden, importes) de la factura que rectifica la línea del libro en la que está
// la tabla: el primer número de su referencia de rectificadas (campo 37) buscado con la búsqueda
// común de facturas, primero en el libro de la línea (el del ejercicio anterior, si es de él) y
// en los anteriores.
#pragma once
#include <string>

#include "hosttable/HostTable.h"

namespace recibidas {

// "numero" recibe siempre el número de la rectificada (vacío si la línea no lo tiene). La
// respuesta es la de SaberFechaFactura: "" si no se encuentra; la fecha; o con importes
// fecha|base|cuota|recargo. No mueve la tabla.
std::string Lee_Facturas_Recibidas_Rectificadas(hosttable::HostTable& libro, std::string& numero, bool conImportes);

}  // namespace recibidas
