// Tipo de factura SII de una factura emitida a partir de las dos claves del tipo impositivo de
// su línea (clave de operación y clase) y de la marca de cliente de contado de esa línea.
#pragma once
#include <string>

// "F1".."F4", "R1".."R5" o "" (clave "AJ": sin tipo). Sin incidencias ni efectos.
std::string TipoFacturaPorClaveOperacion(const std::string& claveOperacion, const std::string& clase,
                                         bool clienteContado);
