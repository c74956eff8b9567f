// Últimos pasos de una recibida antes de aceptarla: país y tipo de identificación de la
// contraparte, clave "14" de las facturas anteriores al SII, el ID SII de la factura (nuevo si no
// tiene, escrito en todas sus líneas del libro) y el mes de presentación.
#pragma once
#include <cstdint>

#include "received/LineaRecibida.h"

namespace recibidas {

// Los cinco pasos, en orden, por el ejecutor de la línea.
void IdYPeriodoRecibida(LineaRecibida& l);

// 1. Columnas 23 y 24 con el país de la línea y el tipo de identificación (columna 15), salvo para
// un NIF español.
void PaisContraparte(LineaRecibida& l);
// 2. Clave "14" y número de factura simple para las facturas de antes del SII (IVA: primer
// semestre de 2017; IGIC: antes de 2019), salvo la clave "R".
void ClaveAnteriorSII(LineaRecibida& l);
// 3. Sin ID SII, uno nuevo para la línea, escrito por el segundo manejador del libro en las
// líneas de la misma factura (cuenta, NIF, asiento y número) que aún no tienen uno; la columna 32
// lleva el ID SII de la línea.
void AsignarIdSII(LineaRecibida& l);
// 4. Mes de presentación en las columnas 0 y 11: la regla de enero o CalcularPeriodoPresentacion.
void MesPresentacion(LineaRecibida& l);
// 5. Un mes de presentación ya cerrado pasa al que sigue abierto hoy.
void AjustarMesAHoy(LineaRecibida& l);

// Mes de presentación de la fila por su fecha de periodo (columna 2) y su fecha de factura
// (columna 4), y el ajuste "Presentapormes"; escribe las columnas 0 y 11. Sin manejador propio.
void CalcularPeriodoPresentacion(ventana::Rejilla& FX1, const int32_t& fila);
// Lo mismo con el ajuste ya leído ("Presentapormes" = 1).
void CalcularPeriodoPresentacion(ventana::Rejilla& FX1, const int32_t& fila, bool porMesDeFactura);
// El ajuste "Presentapormes" es 1.
bool PresentaPorMesDeFactura();

}  // namespace recibidas
