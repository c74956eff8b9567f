// Comprobación de NIF, NIE y CIF.
#include "common/ComprobacionNif.h"

#include <array>
#include <cmath>
#include <string_view>

#include "vb/Cp1252.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"

namespace {

// Prefijos de otros estados miembros que la comprobación rechaza (Grecia como "EL", como en el
// NIF-IVA; la lista es la de siempre y no incluye todos los estados).
constexpr std::array<std::string_view, 22> kPrefijosOtrosEstados = {
    "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "EL", "FI", "FR",
    "HU", "IE", "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO"};

constexpr std::string_view kLetrasDni = "TRWAGMYFPDXBNJZSQVHLCKET";

bool EmpiezaPor(const std::string& s, std::string_view prefijo) { return s.compare(0, prefijo.size(), prefijo) == 0; }

bool EsCifra(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string LimpiarNif(const std::string& texto) {
  std::string r;
  for (char c : vb::UCase(vb::Trim(texto)))
    if (EsCifra(c) || (c >= 'A' && c <= 'Z')) r.push_back(c);
  return r;
}

bool ComprobarDni(const std::string& texto, std::string& letraEsperada) {
  // 1. Un número mayor que 2^31 no es un DNI y no da letra.
  double v = vb::Val(texto);
  if (v > 2147483648.0) return false;
  // Los pasos siguientes pasan por alto sus errores (así 2^31 justo, que no cabe, cuenta como 0).
  vb::PasoAPaso paso([](int) {});
  int32_t n = 0;
  std::string control;
  bool resultado = false;
  paso(2, [&] { n = vb::Variant(v).ComoLargo(); });
  paso(3, [&] {
    int32_t r = n % 23;
    if (r < 0) vb::Raise(vb::errLlamadaNoValida);  // Mid con posición no válida
    control = std::string(1, kLetrasDni[static_cast<size_t>(r)]);
  });
  paso(4, [&] { resultado = vb::Right(texto, 1) == control; });
  paso(5, [&] { letraEsperada = control; });
  return resultado;
}

bool ComprobarCif(const std::string& identificador) {
  // 1. Sin guiones, al menos 9 caracteres.
  std::u32string s = vb::APuntos(vb::Replace(identificador, "-", ""));
  if (s.size() < 9) return false;
  // 2. Primer carácter, control (el último) y la parte central.
  char32_t primero = s.front();
  char32_t control = s.back();
  std::u32string central = s.substr(1, s.size() - 2);
  // 3-5. Un carácter no numérico o más de cinco posiciones impares: no es un CIF.
  int sumaPares = 0, sumaImpares = 0, impares = 0;
  for (size_t i = 0; i < central.size(); ++i) {
    if (central[i] < U'0' || central[i] > U'9') return false;
    int cifra = static_cast<int>(central[i] - U'0');
    if (i % 2 == 1) {
      sumaPares += cifra;
      continue;
    }
    if (++impares > 5) return false;
    if (impares > 4) continue;  // la quinta se guarda pero no se suma
    int doble = cifra * 2;      // se suman sus cifras: decenas y unidades
    sumaImpares += doble / 10 + doble % 10;
  }
  // 6. Control numérico y control por letra (1 = "A").
  int u = (sumaImpares + sumaPares) % 10;
  char32_t controlCifra = u == 0 ? U'0' : static_cast<char32_t>(U'0' + (10 - u));
  char32_t controlLetra = static_cast<char32_t>(U'A' + (10 - u) - 1);
  bool controlEsLetra = control >= U'A' && control <= U'Z';
  // 7. S y Q llevan letra; P, letra si el control es una letra; los demás, cifra.
  if (primero == U'S' || (primero == U'P' && controlEsLetra) || primero == U'Q') return control == controlLetra;
  return control == controlCifra;
}

bool ComprobarNif(const std::string& identificador, std::string& letraEsperada) {
  // 1. Limpio; menos de 8 caracteres no es un NIF.
  std::string s = LimpiarNif(identificador);
  if (s.size() < 8) return false;
  // 2-4. Sin "ES" delante; un NIF-IVA de otro estado no es español.
  if (EmpiezaPor(s, "ES")) s.erase(0, 2);
  for (std::string_view prefijo : kPrefijosOtrosEstados)
    if (EmpiezaPor(s, prefijo)) return false;
  if (EmpiezaPor(s, "ES")) s.erase(0, 2);
  if (s.empty()) return false;

  // 5. Según el primer carácter (la longitud ya no se vuelve a mirar salvo donde se dice).
  char primero = s.front();
  if (EsCifra(primero)) {
    if (s.size() == 9) return ComprobarDni(s, letraEsperada);
    if (s.size() == 8) ComprobarDni(s, letraEsperada);  // sólo para dar la letra
    return false;
  }
  if (primero == 'X' || primero == 'Y' || primero == 'Z') {
    // NIE: X/Y/Z -> 0/1/2; si no pasa, se prueba con 0 sea cual sea la letra.
    std::string letraPropia;
    std::string numero = std::string(1, static_cast<char>('0' + (primero - 'X'))) + s.substr(1);
    if (ComprobarDni(numero, letraPropia)) return true;
    return ComprobarDni("0" + s.substr(1), letraPropia);
  }
  if (primero == 'J') return s.size() == 9;  // sin cálculo de control
  if (ComprobarCif(s)) return true;
  if (primero == 'R' || primero == 'W' || primero == 'N') return ComprobarCif("Q" + s.substr(1));
  return false;
}

std::string NormalizarNIF(const std::string& texto) {
  std::string r;
  for (char32_t c : vb::APuntos(texto)) {
    int codigo = vb::CodigoCp1252(c);
    if (codigo == 209 || codigo == 241) r.push_back('N');
    else if ((codigo >= '0' && codigo <= '9') || codigo == '.' || (codigo >= 'A' && codigo <= 'Z') ||
             (codigo >= 'a' && codigo <= 'z'))
      r.push_back(static_cast<char>(codigo >= 'a' ? codigo - 32 : codigo));
    else r.push_back(' ');
  }
  return vb::UCase(r);
}
