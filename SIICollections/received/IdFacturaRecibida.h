// La factura de la línea que se lee y el ID SII con que se presenta: uno por factura, en todas sus
// líneas. De los ID que llevan sus líneas se queda el que un registro de estado enlaza con esta
// misma factura (entonces ya está presentada) o, si ninguno, el primero que no es de otra factura;
// los demás (uno viejo en una línea, el de un asiento copiado con su ID) se sustituyen.
#pragma once
#include <string>

#include "host/IdentidadFactura.h"
#include "received/LectorRecibidas.h"

namespace hosttable {
class HostTable;
}

namespace recibidas {

// La factura de la línea actual del recorrido con todas sus líneas: la reunida en la lectura o,
// si no se reunió (una lectura que no recorre el periodo), la de su selección.
const libroiva::FacturaReunida& FacturaDeLinea(LecturaRecibidas& l);

// ¿Describe el registro de estado actual esta factura? El mismo NIF y uno de sus números (el
// corto, el extendido o el presentado). Uno sin NIF o sin número no dice de qué factura es: se
// da por de ésta (su ID es lo único que la enlaza).
bool RegistroDescribeFactura(hosttable::HostTable& estados, const libroiva::IdentidadFactura& factura);

// El ID de la factura (una vez por factura y lectura; las siguientes líneas leen el mismo).
const LecturaRecibidas::IdFactura& IdFacturaRecibida(LecturaRecibidas& l, const libroiva::FacturaReunida& factura);

}  // namespace recibidas
