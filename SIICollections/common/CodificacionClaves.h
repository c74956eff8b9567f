// Formas codificadas que comparten otros programas del paquete: la contraseña de la empresa en
// su forma de cuatro caracteres (la del fichero de la empresa), el desplazamiento de caracteres
// que lee el presentador automático y la respuesta numérica del servicio de actualizaciones.
// No son cifrado: los secretos que guarda el propio módulo van por secretos:: (crypto/Secretos.h).
#pragma once
#include <string>

// Cada carácter del texto sin blancos alrededor, movido en la página de códigos Windows-1252
// un desplazamiento fijo (módulo 256). El texto del que llama no cambia.
std::string DesplazarCaracteres(const std::string& texto);

// Contraseña -> forma de cuatro caracteres: posiciones 1 a 4; un blanco, un NUL o una posición
// más allá del final dan NUL; los demás caracteres pasan por una permutación fija de los
// códigos Windows-1252 que nunca da NUL ni blanco.
std::string CodificarClave(const std::string& texto);
// La inversa, para la apertura de la empresa: la contraseña sin los NUL de relleno.
std::string DecodificarClave(const std::string& forma);

// Respuesta del servicio de actualizaciones ("c1-v1-c2-v2-…") -> texto: cada pareja de un
// número clave y un número valor da el carácter de código valor - clave (+256 si es negativo).
// Un número que no cabe en 16 bits es el error 6; una diferencia fuera de -256..255, el 5.
std::string DecodificarSecuencia(const std::string& respuesta);
// La codificación que deshace DecodificarSecuencia (la del servicio; para su simulador y las pruebas).
std::string CodificarSecuencia(const std::string& texto);
