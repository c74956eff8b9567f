// Comprobación del tipo de IGIC de una línea del libro mientras se lee (empresas de IGIC): la
// línea debe tener fecha de factura y un tipo permitido para el año de esa fecha. Lo que encuentra
// va como "ERROR GRAVE" al acumulador 2; la línea se sigue leyendo.
#pragma once
#include "host/RegistrosLibroIva.h"
#include "hosttable/HostTable.h"

// Lee la línea actual (no se mueve ni escribe). Una fecha no vacía que no es fecha lanza el error
// al lector que llama.
void ValidarTipoIGICLibro(hosttable::HostTable& libro, IncidenciasLibro& incidencias);
