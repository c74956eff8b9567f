// Secretos que guarda el propio módulo (contraseñas de acceso, de certificados, de correo): se
// guardan cifrados con una clave por usuario (VELMORIX_HOME/claves/secretos.key, modo 0600,
// creada la primera vez) o, donde sólo hace falta comprobarlos, como resumen con sal. Nunca se
// escriben en registros ni en mensajes: los errores de aquí no llevan el secreto.
#pragma once
#include <string>
#include <string_view>

namespace secretos {

// AES-256-GCM con la clave del usuario. "contexto" (el nombre del ajuste, por ejemplo) queda
// autenticado con el texto: un valor copiado a otro ajuste no se descifra. Resultado:
// "vxs1:" + base64(nonce de 12 bytes | cifrado | etiqueta de 16 bytes).
std::string Cifrar(std::string_view claro, std::string_view contexto);
// El texto claro; VbError 5 si el texto no es de Cifrar, se manipuló o el contexto no es el suyo.
std::string Descifrar(std::string_view cifrado, std::string_view contexto);
// El texto tiene la forma de Cifrar.
bool EsCifrado(std::string_view texto);

// Resumen con sal (PBKDF2-HMAC-SHA256): "pbkdf2-sha256$iteraciones$sal$resumen" en base64.
std::string ResumenConSal(std::string_view secreto);
// El secreto da ese resumen (comparación en tiempo constante). Un resumen mal formado da false.
bool ComprobarResumen(std::string_view secreto, std::string_view resumen);

// Ruta del fichero de la clave en la instalación actual.
std::string RutaClave();

// Borra de memoria un texto que guardó un secreto.
void Olvidar(std::string& secreto);

}  // namespace secretos
