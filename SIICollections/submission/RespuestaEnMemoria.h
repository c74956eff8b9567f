// La respuesta de la Agencia que ninguna carpeta admitió (sin permiso, disco lleno): la librería la
// devuelve en memoria y, mientras vive un RespuestaEnMemoria, los almacenes la leen de ahí con el
// mismo lector que un fichero (LeerRespuestaAgencia), por una ruta propia que no nombra ningún
// fichero: "memoria:" + la ruta que habría tenido su fichero (el libro se reconoce por su nombre).
#pragma once
#include <string>

namespace envio {

class RespuestaEnMemoria {
public:
  // "peticion": el mensaje enviado; "texto": el de la respuesta, tal como se habría escrito.
  RespuestaEnMemoria(const std::string& peticion, std::string texto);
  ~RespuestaEnMemoria();
  RespuestaEnMemoria(const RespuestaEnMemoria&) = delete;
  RespuestaEnMemoria& operator=(const RespuestaEnMemoria&) = delete;

  const std::string& Ruta() const { return ruta_; }

private:
  std::string ruta_;
  std::string texto_;
  const RespuestaEnMemoria* anterior_;
};

// El texto de la respuesta en memoria de esa ruta; nullptr si la ruta no es la de una que vive.
const std::string* TextoEnMemoria(const std::string& ruta);
// La ruta es la de una respuesta en memoria (viva o no): no hay fichero que abrir ni que mencionar.
bool EsRespuestaEnMemoria(const std::string& ruta);

// Lo que dicen los almacenes cuando una respuesta en memoria no se pudo grabar: sin fichero no
// queda nada que grabar después.
std::string TextoEnMemoriaSinGrabar();

}  // namespace envio
