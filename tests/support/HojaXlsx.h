// Lectura de vuelta de una hoja de cálculo escrita por el programa, para comprobarla celda a celda.
#pragma once
#include <map>
#include <string>

namespace prueba {

// Celdas de la primera hoja de un xlsx ("A1" -> texto), leídas con libzip y libxml2.
std::map<std::string, std::string> LeerXlsx(const std::string& ruta);

}  // namespace prueba
