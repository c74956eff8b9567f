// Estados miembros de la Unión Europea (para saber si una contraparte es comunitaria) y lista de
// códigos de países. Las dos viven en el estado del programa (PaisesUE, CodigosPaises).
#pragma once
#include <string>

// Llena PaisesUE (0 a 30: los 27 estados, Grecia como "GR"; 0, 12, 29 y 30 vacíos) y
// CodigosPaises (1 a 258). Llamarla otra vez da lo mismo.
void InicializarPaisesUE();
// "X" si el código es igual (mayúsculas exactas, sin recortar) a un elemento de PaisesUE; "" si no.
std::string EsPaisUE(const std::string& codigo);
