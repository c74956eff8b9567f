// Baja en la Agencia de una factura emitida o recibida ya presentada, desde la fila seleccionada de
// una pestaña de presentados: comprobaciones, motivo, mensaje de bajas con la librería y envío (o
// sólo el fichero). El mensaje enviado es siempre el que se acaba de construir.
#pragma once
#include <string>

namespace ventana {
class FrmSII;
}

namespace vistas {

// Solo fichero activo tras la última baja (ajuste "Solofichero" distinto de 0).
bool SoloFicheroActivo();
void AnularFactura(ventana::FrmSII& v);

}  // namespace vistas
