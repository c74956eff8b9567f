// Entradas del fichero de empresa del anfitrión: leer y escribir una línea CLAVE=valor de su
// parte de texto. La apertura de la empresa lee así sus marcas de régimen y sus nombres; el
// escritor de la plantilla IGIC de los tipos impositivos escribe así.
#pragma once
#include <string>

// Valor de la entrada (clave sin distinguir mayúsculas), o el valor por omisión si no está o
// está vacía. Ruta vacía: el fichero de la empresa abierta. Si no hay fichero devuelve "" (no el
// valor por omisión) y, en una ejecución con pantalla, avisa de que no se localiza la empresa.
std::string LeerValorEmpresa(const std::string& clave, const std::string& defecto = {},
                             const std::string& rutaEmpresa = {});

// Pone la entrada (valor vacío: la quita). Una ruta vacía se cambia por la de la empresa abierta
// y quien llama la ve. El fichero nuevo se escribe junto al viejo y lo sustituye de una vez.
// Ningún fallo llega a quien llama.
void GrabarValorEmpresa(const std::string& clave, const std::string& valor, std::string& rutaEmpresa);
void GrabarValorEmpresa(const std::string& clave, const std::string& valor, const std::string& rutaEmpresa = {});
