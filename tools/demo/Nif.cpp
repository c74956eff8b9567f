// Identificadores fiscales con control correcto para la instalación de demostración.
#include "Nif.h"

#include "Aleatorio.h"

namespace demo {

namespace {

// Indexed by the number modulo 23, so each remainder from 0 to 22 picks exactly one letter.
constexpr const char* kLetrasDni = "TRWAGMYFPDXBNJZSQVHLCKE";

std::string Cifras(Aleatorio& a, int cuantas) {
  std::string r;
  // The first digit is drawn from 1 to 9, so the number never has a leading zero.
  for (int i = 0; i < cuantas; ++i) r.push_back(static_cast<char>('0' + a.Entre(i == 0 ? 1 : 0, 9)));
  return r;
}

}  // namespace

std::string NuevoDni(Aleatorio& a) {
  std::string n = Cifras(a, 8);
  return n + kLetrasDni[std::stol(n) % 23];
}

std::string NuevoNie(Aleatorio& a) {
  long primera = a.Entre(0, 2);
  std::string n = Cifras(a, 7);
  // X, Y and Z stand for 0, 1 and 2 placed before the seven digits when taking the remainder
  // modulo 23.
  long valor = std::stol(std::to_string(primera) + n);
  return std::string(1, static_cast<char>('X' + primera)) + n + kLetrasDni[valor % 23];
}

char ControlCif(const std::string& base) {
  int pares = 0, impares = 0;
  // Worked example for "B1234567": odd positions 1,3,5,7 double to 2,6,10,14, whose digit sums
  // give 14. Even positions 2,4,6 add to 12. The total is 26, u is 6 and the control is 4.
  for (size_t i = 1; i < base.size(); ++i) {
    int c = base[i] - '0';
    if (i % 2 == 0) {
      pares += c;
    } else {
      int doble = c * 2;
      impares += doble / 10 + doble % 10;
    }
  }
  int u = (pares + impares) % 10;
  // The outer modulo turns u=0 into control 0 instead of 10.
  int control = (10 - u) % 10;
  char letra = base[0];
  // Las entidades de estas letras llevan letra de control; las sociedades, cifra.
  if (letra == 'N' || letra == 'P' || letra == 'Q' || letra == 'R' || letra == 'S' || letra == 'W')
    return "JABCDEFGHI"[control];
  return static_cast<char>('0' + control);
}

std::string NuevoCif(Aleatorio& a, char letra) {
  std::string base = std::string(1, letra) + Cifras(a, 7);
  return base + ControlCif(base);
}

std::string NuevoNifIvaUe(Aleatorio& a, const std::string& pais) {
  int cifras = 9;
  // FR and IT take 11 digits; every other prefix takes 9.
  if (pais == "FR" || pais == "IT") cifras = 11;
  return pais + Cifras(a, cifras);
}

}  // namespace demo
