// Creación de una carpeta con todas las que le faltan por encima. No informa de nada: una
// carpeta que no se pudo crear se nota después, al escribir en ella.
#pragma once
#include <string>

void CrearDirectorio(const std::string& ruta);
