// La instalación del paquete anfitrión: una carpeta (VELMORIX_HOME, por omisión ~/.velmorix) con
// el almacén de ajustes, los datos, las tablas globales, la carpeta de trabajo, los certificados
// y los registros.
#pragma once
#include <string>

namespace instalacion {

// Carpeta de la instalación, sin barra final. Sin VELMORIX_HOME ni HOME, error 76 (nunca una
// carpeta compartida).
std::string Carpeta();
// Ruta de algo dentro de la instalación ("logs/errors.jsonl").
std::string Ruta(const std::string& relativa);
// Las pruebas apuntan a una instalación temporal; "" vuelve a leer VELMORIX_HOME.
void Establecer(const std::string& carpeta);

// Fichero que deja vxsii-demo en la carpeta de una instalación de demostración.
inline constexpr const char* kMarcaDemostracion = ".vxsii-demo";

}  // namespace instalacion
