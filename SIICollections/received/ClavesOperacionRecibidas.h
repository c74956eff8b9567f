// Clasificación de una recibida por su clave de operación: el caso de cada clave, en el orden de
// la tabla de casos, escribe en la fila de la rejilla el tipo de factura, el tipo de rectificación
// y las marcas que le tocan, deja las claves de régimen a uno de los clasificadores y anota sus
// incidencias. Cada caso es una función; la clasificación elige el primero que nombra la clave.
#pragma once
#include <string>

#include "received/ClavesRegimenRecibidas.h"
#include "received/LineaRecibida.h"

namespace recibidas {

// Corre el caso de la clave de la línea (sin blancos; una clave que ningún caso nombra corre el
// último). Cada paso del caso va por el ejecutor de la línea.
void ClasificarClaveOperacion(LineaRecibida& l);

// Número del caso (1 a 43) que corre la clave (sin blancos, distingue mayúsculas).
int CasoDeClave(const std::string& clave);

// La cuenta (campo 1) es de venta al contado: sin blancos, es uno de los elementos de
// ListaCuentasContado (separados por comas, con o sin paréntesis). Una cuenta vacía no lo es.
bool CuentaContadoRecibida(const std::string& cuenta);

// Argumentos de la llamada normal a los clasificadores: la letra del campo 10 tal como se lee, la
// bandera de IVA de la empresa y el criterio de caja de la línea; el resto, apagadas.
ArgumentosClavesRegimen ArgumentosNormales(LineaRecibida& l);
// Clasificador general sobre la fila de la línea, con el tipo impositivo del campo 7.
void ClasificadorA(LineaRecibida& l, const ArgumentosClavesRegimen& a);

}  // namespace recibidas
