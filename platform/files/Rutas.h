// Rutas de ficheros: una sola ayuda sobre std::filesystem. Las rutas del programa original usan
// "\"; aquí ambas barras separan y se escribe "/". Un nombre se resuelve sin distinguir mayúsculas
// dentro de su carpeta, como en el sistema de ficheros del original.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rutas {

// Convierte "\" en "/".
std::string Normalizar(std::string_view ruta);
// Une carpeta y nombre con una sola barra.
std::string Unir(std::string_view carpeta, std::string_view nombre);
std::string ConBarraFinal(std::string_view carpeta);
std::string SinBarraFinal(std::string_view carpeta);  // quita una barra final
// Carpeta con barra final ("" si la ruta no tiene carpeta), nombre, nombre sin extensión y extensión sin punto.
std::string Carpeta(std::string_view ruta);
std::string Nombre(std::string_view ruta);
std::string NombreSinExtension(std::string_view ruta);
std::string Extension(std::string_view ruta);

// Resuelve cada componente que no exista tal cual buscando en su carpeta un nombre igual sin
// distinguir mayúsculas. Lo que no se encuentre se deja como venía.
std::string Resolver(std::string_view ruta);

bool Existe(std::string_view ruta);         // fichero o carpeta (tras Resolver)
bool EsFichero(std::string_view ruta);
bool EsCarpeta(std::string_view ruta);

// Un nombre de fichero construido con datos no puede llevar separadores ni "..".
bool EsNombreSeguro(std::string_view nombre);

}  // namespace rutas
