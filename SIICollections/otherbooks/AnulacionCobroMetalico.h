// Baja en la agencia del registro de cobro en metálico de un cliente ya declarado (menú de la
// rejilla con el libro 4): con su registro de control se escribe el mensaje de baja
// (BajaOpMetalicoAnual) y se envía, o sólo se guarda el fichero con "Solofichero"; la respuesta la
// guarda el almacén de cobros en metálico. Sin manejador propio: un error llega al menú.
#pragma once
#include <string>

namespace ventana {
class FrmSII;
}

namespace cobrosmetalico {

// cuenta: la columna "Cuenta" de la fila, tal como viene.
void AnularCobroMetalico(ventana::FrmSII& v, const std::string& cuenta);

}  // namespace cobrosmetalico
