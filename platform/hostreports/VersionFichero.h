// Versión de un fichero de programa. En Linux un ejecutable no lleva recurso de versión: los
// programas de este proyecto llevan incrustada una marca "VxSII.VersionFichero=<versión>" que
// aquí se busca dentro del fichero.
#pragma once
#include <string>

namespace versiones {

// Versión de lo compilado ("1.43.0"), la misma que lleva la marca.
const char* VersionPropia();
// Versión de la marca del fichero; "" si el fichero no existe o no la lleva. El nombre se
// resuelve sin distinguir mayúsculas y un ".exe" final que no existe se prueba sin la extensión
// (los programas del paquete se nombran con ella).
std::string VersionDeFichero(const std::string& ruta);

}  // namespace versiones
