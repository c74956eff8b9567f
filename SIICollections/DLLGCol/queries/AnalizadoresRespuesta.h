// Analizadores de los registros de la respuesta a una consulta de facturas: uno para la forma de
// la AEAT (emitidas y recibidas) y dos para la de la ATC (IGIC). Buscan cada valor por el nombre
// con prefijo del elemento y pasan el desglose por las tablas de ranuras de la librería.
#pragma once
#include <memory>
#include <string>

#include "DLLGCol/transport/SiiConsultas.h"
#include "xml/LectorXml.h"

namespace VxSIIGCol {

// Devuelven el registro, o nullptr si está anulado. Un valor ilegible (una fecha que no lo es, un
// desglose de más de diez líneas) es un error de la llamada; las ranuras se vacían al empezar cada
// registro, así que nada de un registro fallido pasa al siguiente.
std::shared_ptr<ConsultasClass> Varios_LeerRegistroAeat(const xml::Nodo& registro);
std::shared_ptr<ConsultasClass> Varios_LeerRegistroEmitidaAtc(const xml::Nodo& registro);
std::shared_ptr<ConsultasClass> Varios_LeerRegistroRecibidaAtc(const xml::Nodo& registro);

// Texto del primer elemento con ese nombre (con prefijo, sin distinguir mayúsculas) y texto no en
// blanco; con `padre`, sólo bajo un padre de ese nombre sin prefijo.
std::string Varios_BuscarValorNodo(const xml::Nodo& elemento, const std::string& nombre, const std::string& padre = {});

// Valor numérico de un importe de la Agencia: el número del principio, con "." decimal; 0 si no hay.
double ValorImporte(const std::string& texto);

}  // namespace VxSIIGCol
