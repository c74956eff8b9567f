// Identificadores fiscales de la instalación de demostración: DNI, NIE y CIF españoles con su
// carácter de control correcto (los que da ComprobarNif por buenos) e identificadores de otros
// países con la forma de su NIF-IVA.
#pragma once
#include <string>

namespace demo {

class Aleatorio;

// DNI: 8 cifras y la letra de control.
std::string NuevoDni(Aleatorio& a);
// NIE: X, Y o Z, 7 cifras y la letra de control.
std::string NuevoNie(Aleatorio& a);
// CIF de sociedad: la letra dada (A anónima, B limitada…), 7 cifras y la cifra o letra de control.
std::string NuevoCif(Aleatorio& a, char letra);
// Carácter de control de un CIF de letra y 7 cifras ("B1234567" -> '4'…).
char ControlCif(const std::string& letraYSieteCifras);
// NIF-IVA de otro estado miembro: el prefijo del país y sus cifras (FR: 11, DE: 9, IT: 11, PT: 9).
std::string NuevoNifIvaUe(Aleatorio& a, const std::string& pais);

}  // namespace demo
