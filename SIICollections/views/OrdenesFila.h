// Órdenes sobre una fila de la rejilla: deducción en periodo posterior (recibidas), fecha de
// operación y listado de incidencias de una emitida, y descripción de los apuntes de la factura.
#pragma once
#include <string>

namespace ventana {
class FrmSII;
}

namespace vistas {

constexpr int kColumnaEjercicioDeduccion = 36, kColumnaPeriodoDeduccion = 37;

void EditarDeduccionPosterior(ventana::FrmSII& v);
void ModificarFechaOperacion(ventana::FrmSII& v);
void DetalleIncidenciaEmitida(ventana::FrmSII& v);
// Escribe la descripción (campo 34) en los apuntes del asiento de la fila que son de su factura.
void BuscarAsientoPorDocumento(ventana::FrmSII& v, int fila, const std::string& texto);

}  // namespace vistas
