// Copia de seguridad automática de una tabla antes de un borrado masivo: sus ficheros .VXD, .VXW y
// .VXY que existan, en un zip de "Copia Seguridad Automatica/" bajo la carpeta de datos del anfitrión.
#pragma once
#include <string>

namespace envio {

// Devuelve la ruta del zip, o "" si falló (el fallo se avisa en una caja y quien llama sigue).
std::string CopiaSeguridadAutomatica(const std::string& nombreBase, const std::string& carpetaDatos);

}  // namespace envio
