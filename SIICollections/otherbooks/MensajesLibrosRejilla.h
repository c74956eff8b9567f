// Mensajes de los libros por rejilla sobre el marco común: operaciones intracomunitarias (libro 3) y
// bienes de inversión (libro 2), que completan cada fila con sus líneas del libro; cobros (libro 5)
// y pagos (libro 6) del criterio de caja, sólo de la rejilla; y las bajas de las filas marcadas.
// Cada uno devuelve true si escribió un mensaje y dejó su ruta en RutaXmlGenerado.
#pragma once
#include <cstdint>

namespace ventana {
class FrmSII;
}

namespace otroslibros {

bool Generar_XML_DetOperacionesIntra_IVA(ventana::FrmSII& v);
// Sin orden en la ventana: el libro 2 no está disponible.
bool Generar_XML_BienesInversion_IVA(ventana::FrmSII& v);
bool Generar_XML_Cobros_Criterio_Caja(ventana::FrmSII& v);
bool Generar_XML_Pagos_Criterio_Caja(ventana::FrmSII& v);
// Sin orden en la ventana: baja de las filas marcadas del libro elegido.
bool Generar_XML_Borradas(ventana::FrmSII& v);

// Tipo de baja (TipoDeBaja de la librería) del libro de la lista: emitidas 0, recibidas 1, bienes
// de inversión 2, operaciones intracomunitarias 3; -1 para un libro sin baja en la Agencia (los
// cobros y pagos del criterio de caja, los cobros en metálico, que tienen la suya).
int32_t TipoBajaDelLibro(int libro);

}  // namespace otroslibros
