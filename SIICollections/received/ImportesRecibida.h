// Importes de una recibida: las líneas del libro de su factura (una por tipo), la suma de sus
// importes según la letra y el tipo de cada una, las celdas de importes de la fila y el vaciado
// de importes con que las clasificaciones marcan una fila no sujeta o exenta.
#pragma once
#include <string>

#include "received/LectorRecibidas.h"

namespace hosttable {
class HostTable;
}

namespace recibidas {

// Celdas de identificación (30, 1, 2, 3), selección de las líneas de la factura en
// FicheroLibroIVA2, sus importes, el ajuste de la clave de operación y las celdas 35, 4 a 7.
void ImportesFacturaRecibida(LecturaRecibidas& l);

// Suma a los totales la línea en que está "lineas" y escribe en la fila las celdas del impuesto
// especial y del AIEM (éstas sólo si la rejilla tiene sus columnas). "aviso" recibe, si acaso, una
// línea de incidencia entera.
void DesglosarImportesRecibida(LecturaRecibidas& l, hosttable::HostTable& lineas, ImportesFactura& t,
                               std::string& aviso);

// Fila no sujeta o exenta: columna 16 = código, 17 y 18 vacías, cuota "0,00".
void LimpiarImportesFila(LecturaRecibidas& l, const std::string& codigo);

}  // namespace recibidas
