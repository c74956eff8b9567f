// Carpeta del programa anfitrión y registro de la librería VxSIIGCol, una vez por instalación
// (lo pide la ventana principal al cargarse, sólo en ejecuciones interactivas).
#pragma once
#include <cstdint>
#include <string>

// Carpeta de instalación del programa anfitrión: el ajuste general "Directory"; por omisión la
// carpeta de programas + "/Velmorix/".
std::string DirectorioPrograma();

// Fichero de la librería "nombre" (sin extensión) en la carpeta de ficheros comunes: en esta
// plataforma SpecialFolder(43) + "/Velmorix/lib" + nombre + ".so".
std::string FicheroLibreria(const std::string& nombre);

// Registra la librería con su propio DllRegisterServer (la carga en el proceso y la llama) y lo
// recuerda en el ajuste "DLLCOL1.43" (programa "SII", sección "DLL"). Nada si ya consta
// registrada o si falta el fichero. Siempre devuelve 0.
int16_t RegistrarDLL(const std::string& nombre);
