// Tipo de desglose de una línea de factura emitida (1 a 12: factura, servicios o entregas; exenta,
// no exenta sin o con inversión, no sujeta) a partir de las dos claves de su tipo impositivo.
#pragma once
#include <string>

class DETEMITIDAS;

// Escribe el tipo en DETEM01FACTURATIPODESGLOSE o, en las combinaciones sin tipo, lo deja como
// lo dejó la línea anterior de la factura.
void AsignarTipoDesglose(DETEMITIDAS& desglose, const std::string& claveOperacion, const std::string& clase);
