// Factura rectificada de una recibida que rectifica por sustitución: se busca en el libro (y en
// el del ejercicio anterior) por la referencia del campo 37, y si no está se avisa para que el
// usuario corrija la referencia antes de enviar.
#pragma once
#include <string>

#include "received/LineaRecibida.h"

namespace recibidas {

// Busca la factura que rectifica una referencia del campo 37: el número es la referencia o, si
// lleva el carácter 11, su primera parte, sin blancos (queda en "numero"). Con "detalle", la
// fecha|base|cuota|cuota de recargo del registro de ese tipo; sin él, la fecha; "" si no está.
// "libro": el de la línea (se busca primero en él; ver SaberFechaFactura).
std::string FechaFacturaRectificadaRC(const std::string& cuenta, const std::string& nif, const std::string& tipo,
                                      const std::string& referencia, std::string& numero, bool detalle,
                                      const std::string& libro = {});

// Fecha|base|cuota|cuota de recargo de la factura rectificada de la línea en la que está la tabla
// (no la mueve); "" si no se encuentra. El número es la referencia del campo 37 o, si lleva el
// carácter 11, su primera parte; se busca por cuenta, NIF y tipo de la línea.
std::string FechaFacturaRectificada(hosttable::HostTable& TablaLibro);

// Busca la rectificada y, si no está, añade el aviso a la lista de avisos.
void ComprobarFacturaRectificada(LineaRecibida& l);

}  // namespace recibidas
