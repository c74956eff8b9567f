// Lectura del libro de determinadas operaciones intracomunitarias (libro 3) en la rejilla: una fila
// por factura pendiente de las líneas del libro de IVA/IGIC cuyo tipo está en la lista de tipos
// intracomunitarios de la configuración, con el listado de incidencias al final.
#pragma once
#include "host/IdentidadFactura.h"
#include <string>

#include "hosttable/HostTable.h"

struct ConfiguracionTipos;

namespace ventana {
class FrmSII;
}

namespace otroslibros {

// Meses inicial y final con dos cifras, comparados como texto con el mes de la fecha contable.
// Desde que abre sus tablas, un paso que falla se salta en silencio; una comprobación que falla
// deja la línea fuera (nunca corre lo que protegía).
void LeeOperacionesIntracomunitarias(ventana::FrmSII& v, ConfiguracionTipos& tipos, const std::string& mesInicial,
                                     const std::string& mesFinal);

// Escribe la fila de la línea actual del recorrido (la primera de su factura), con los importes de
// las líneas de su factura, y le da su ID SII en todas ellas (idSii: el suyo; "": uno nuevo).
void FilaIntracomunitaria(ventana::FrmSII& v, ConfiguracionTipos& tipos, int32_t fila, hosttable::HostTable& linea,
                          hosttable::HostTable& libro2, hosttable::HostTable& datos,
                          const libroiva::FacturaReunida& factura, const std::string& idSii);

}  // namespace otroslibros
