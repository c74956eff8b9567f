// Caja de error de los manejadores de los servicios comunes: número, descripción y origen del
// error en tratamiento (Err), con el icono crítico. En una ejecución desatendida no se muestra.
#pragma once
#include <string>

// Texto de la caja: número, dos CR LF, descripción, dos CR LF y origen.
std::string TextoErrorComun();
// Muestra la caja si la ejecución no es desatendida.
void AvisarErrorComun(const std::string& titulo = "Velmorix SII");
