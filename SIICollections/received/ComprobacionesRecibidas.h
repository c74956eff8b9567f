// Comprobaciones de una línea del libro de recibidas antes de clasificarla: si es de esta lectura
// (tipo, letra, periodo, estado, factura ya leída), sus fechas, y después su identificación,
// clave de operación, cuentas y textos, con las celdas de identificación de su fila.
#pragma once
#include "received/LectorRecibidas.h"

namespace recibidas {

// Línea sin tipo de impuesto (campo 7 vacío o "00"): sus avisos; la línea se pasa por alto.
void LineaSinTipo(LecturaRecibidas& l);

// Primeras comprobaciones de una línea con tipo. false: la línea se pasa por alto sin fila.
// Deja la fecha del periodo, el ID SII, la clave del registro y el indicador de error grave.
bool PrimerasComprobaciones(LecturaRecibidas& l);

// Incidencia de una factura con una compensación del régimen agrario sin su porcentaje.
inline constexpr const char* kCompensacionSinPorcentaje =
    "ERROR GRAVE: COMPENSACIÓN REAGYP SIN PORCENTAJE, DEBE CORREGIR EN EL LIBRO IMPUESTOS ANTES DE PODER PRESENTAR "
    "LA FACTURA";

// Identificación, clave de operación, reglas de cuenta, caracteres, importes de la factura
// (ImportesFacturaRecibida) y celdas de identificación. false: la línea se pasa por alto.
bool ComprobacionesIdentidad(LecturaRecibidas& l);

// Clave de operación de la línea antes de ajustarla: listas 3 y 4 de la configuración, marca del
// tipo y campo 25 "Z".
std::string ClaveOperacionLinea(LecturaRecibidas& l);

// Ajuste de la clave con el total de la factura (rectificativas y totales negativos).
void AjustarClaveOperacion(LecturaRecibidas& l);

}  // namespace recibidas
