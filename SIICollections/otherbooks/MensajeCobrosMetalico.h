// Mensaje de la declaración anual de cobros en metálico (libro 4): los registros de la colección
// que la configuración admite pasan al constructor SiiOpMetalicoAnual de la librería, que escribe
// el fichero en la carpeta de trabajo SII (año/0A/) sin enviarlo. Los excluidos se listan.
#pragma once

namespace ventana {
class FrmSII;
}

namespace cobrosmetalico {

// true si escribió el mensaje (su ruta queda en RutaXmlGenerado). Un error se registra, se avisa
// (caja, o línea en RegistroErroresAutomatico en desatendido) y acaba la operación.
bool Generar_XML_CobrosEnMetalico(ventana::FrmSII& v);

}  // namespace cobrosmetalico
