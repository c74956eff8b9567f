// Carpetas de los meses de la carpeta de trabajo SII (ajuste "CLSII"), donde se guardan los
// mensajes generados, sus respuestas y los listados de cada mes.
#pragma once
#include <string>

// Carpeta de trabajo SII: el ajuste "CLSII" (sección vacía, programa "SII", tipo "1"); por omisión
// la carpeta de datos del anfitrión + "SII/". Un fallo del almacén de ajustes llega a quien llama.
std::string CarpetaTrabajoSII();

// Crea las doce carpetas de los meses del año (carpeta de trabajo + año + "/" + mes en dos
// cifras) y avisa una vez por cada mes cuya carpeta no exista después.
void CrearCarpetasSII(const std::string& anio);
