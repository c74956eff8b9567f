// Detalles de una factura emitida de la importación en el diálogo de edición (ejercicio, periodo y
// descripción se pueden corregir) y cambio de ejercicio y periodo de varias a la vez. Los cambios
// van a los registros en memoria, que usa el mensaje que se genere después.
#pragma once

#include "ui/Formularios.h"

namespace vb {
class Dispatch;
}
namespace ventana {
class FrmSII;
}

namespace vistas {

// Añade al diálogo las líneas de la factura; devuelve la posición (desde 1) de la descripción.
int LineasDetalleFacturaEmitida(ui::FormularioEdicion& f, vb::Dispatch& registro);
void DetalleFacturaEmitida(ventana::FrmSII& v);

}  // namespace vistas
