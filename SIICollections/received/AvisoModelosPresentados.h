// Aviso de las recibidas que caen en un mes cuya declaración periódica de IVA (303) o IGIC (417)
// ya está liquidada en el módulo fiscal del anfitrión (tabla global "Model00"): presentarlas
// obligaría a una complementaria. Se avisa una vez por mes de presentación y lectura.
#pragma once
#include <string>

#include "received/LineaRecibida.h"

namespace recibidas {

// Con el mes de la columna 0 de la línea aún no visto en "mesesVistos" (texto de la lectura,
// cada mes precedido de "|"), lo anota y añade un aviso por cada declaración liquidada (campo 9
// = "3") de la empresa, ese año y ese mes.
void AvisoModelosPresentados(LineaRecibida& l, std::string& mesesVistos);

}  // namespace recibidas
