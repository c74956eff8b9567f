// Lector MIME de las pruebas: parte un correo en sus partes, despliega las cabeceras y descodifica
// base64, quoted-printable, RFC 2047 y los nombres RFC 2231, para comparar con lo que se envió.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace prueba {

struct ParteMime {
  std::map<std::string, std::string> cabeceras;  // nombre en minúsculas -> valor desplegado
  std::string tipo;                              // tipo del Content-Type en minúsculas, sin parámetros
  std::map<std::string, std::string> parametros; // del Content-Type (nombres en minúsculas)
  std::string cuerpoCrudo;                       // tal como viaja
  std::string cuerpo;                            // descodificado
  std::vector<ParteMime> partes;                 // de un multipart, en orden

  std::string Cabecera(const std::string& nombre) const;
  // Nombre de fichero de un adjunto (filename*, filename o name), descodificado.
  std::string NombreFichero() const;
};

ParteMime LeerMime(const std::string& texto);
std::string DescodificarQuotedPrintable(const std::string& texto);
std::string DescodificarBase64(const std::string& texto);
std::string DescodificarCabeceraMime(const std::string& valor);  // palabras =?UTF-8?B|Q?...?=

}  // namespace prueba
