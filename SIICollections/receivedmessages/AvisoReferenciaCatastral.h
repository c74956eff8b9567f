// Aviso de documentos de inmuebles sin referencia catastral: el texto del informe en
// "SinReferenciaCatastral.txt" de la carpeta de trabajo, abierto para el usuario; en la ejecución
// desatendida, una línea de aviso en lugar de fichero y caja.
#pragma once
#include <string>

#include "vb/StringBuilder.h"

namespace recibidas {

// Avisos de la ejecución desatendida (nadie más los lee).
vb::StringBuilder& AvisosVerInforme();

void Ver_Informe(const std::string& texto);

}  // namespace recibidas
