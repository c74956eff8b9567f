// Detalles de la fila seleccionada de la rejilla en el diálogo de edición, y retirada de la
// rejilla de las filas marcadas "ERROR" (la ejecución desatendida, antes de generar y enviar).
#pragma once

namespace ventana {
class FrmSII;
}

namespace vistas {

constexpr int kColumnaEstadoFila = 29;

void VerDetallesFila(ventana::FrmSII& v);
void QuitarFilasError(ventana::FrmSII& v);

}  // namespace vistas
