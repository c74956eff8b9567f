// Direcciones de los servicios web: sólo se usan las https cuyo servidor está en la lista de
// permitidos (dominios completos; una entrada vale también para sus subdominios).
#pragma once
#include <string>
#include <vector>

namespace red {

// Esquema y servidor de una dirección, en minúsculas ("" si no se puede leer). Un servidor IPv6
// viene entre corchetes.
struct PartesDireccion {
  std::string esquema;
  std::string servidor;
};
PartesDireccion Partir(const std::string& url);

// Entradas de una lista separada por comas, blancos o punto y coma, en minúsculas.
std::vector<std::string> ListaServidores(const std::string& texto);

// true si la dirección es https y su servidor es una entrada de la lista o un subdominio de una.
bool EsPermitida(const std::string& url, const std::vector<std::string>& permitidos);

// true si el servidor de la dirección es la dirección de bucle local escrita tal cual (127.0.0.1 o
// [::1]): la conexión no sale del equipo ni depende de ninguna resolución de nombres.
bool EsBucleLocal(const std::string& url);

}  // namespace red
