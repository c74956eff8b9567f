// Secretos guardados por el propio módulo (contraseñas de certificados y otras claves): cifrados
// en reposo con AES-256-GCM bajo una clave por usuario que vive en un fichero de modo 0600 de la
// instalación. El texto claro nunca se escribe en disco ni en los registros.
#pragma once
#include <string>

namespace secretos {

// Cifra un texto: "vx1:" + base64(IV de 12 bytes + texto cifrado + etiqueta de 16 bytes).
// Crea la clave del usuario la primera vez. Lanza vb::VbError si no puede.
std::string Cifrar(const std::string& claro);
// Descifra lo que dio Cifrar; un texto alterado, de otra clave o sin formato lanza vb::VbError
// (número -2147024891, "Acceso denegado.").
std::string Descifrar(const std::string& cifrado);

// Fichero de la clave del usuario actual: <instalación>/claves/usuario-<uid>.key (32 bytes).
std::string RutaClave();

// Borra de memoria un texto que guardó un secreto.
void Olvidar(std::string& secreto);

}  // namespace secretos
