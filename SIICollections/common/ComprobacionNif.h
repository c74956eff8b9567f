// Comprobación local de identificadores fiscales españoles (DNI, NIE y CIF con su carácter de
// control) antes de enviar una contraparte como española, y el arreglo de un NIF para el libro
// de operaciones intracomunitarias. No consulta ninguna lista, fichero ni servicio.
#pragma once
#include <string>

// true si el identificador pasa las comprobaciones. Para los de 8 o 9 caracteres que empiezan
// por cifra deja en letraEsperada la letra de control del DNI; en otro caso no la toca.
bool ComprobarNif(const std::string& identificador, std::string& letraEsperada);
// Sin blancos alrededor, en mayúsculas y sólo con "0"-"9" y "A"-"Z".
std::string LimpiarNif(const std::string& texto);
// Letra de control del número del principio del texto frente a su último carácter.
bool ComprobarDni(const std::string& texto, std::string& letraEsperada);
// Cifra o letra de control de un CIF.
bool ComprobarCif(const std::string& identificador);
// Ñ/ñ -> "N", cifras, "." y letras a mayúsculas, lo demás blanco; la longitud no cambia.
std::string NormalizarNIF(const std::string& texto);
