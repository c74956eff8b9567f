// Baja en la Agencia de una factura emitida o recibida ya presentada, desde la fila seleccionada de
// una pestaña de presentados: comprobaciones, motivo, mensaje de bajas con la librería y envío (o
// sólo el fichero). El mensaje enviado es siempre el que se acaba de construir.
#pragma once
#include <string>

namespace ventana {
class FrmSII;
}

namespace vistas {

// Deja en Programa::SoloFicheroActivo si la baja sólo escribió el fichero (ajuste "Solofichero").
void AnularFactura(ventana::FrmSII& v);

}  // namespace vistas
