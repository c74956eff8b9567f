// Codificaciones fijas compartidas con otros programas del paquete.
#include "common/CodificacionClaves.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "vb/Cp1252.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace {

// Desplazamiento de DesplazarCaracteres: lo usa también el presentador automático al leerlo.
constexpr int kDesplazamiento = 7;

// Códigos que permuta CodificarClave: los imprimibles de Windows-1252 (33-126 y 128-255 sin los
// cinco huecos). Así la forma codificada nunca lleva NUL, blanco ni control (no corta la línea
// "clave=valor" del fichero de la empresa) ni un código sin carácter.
struct Permutacion {
  std::array<uint8_t, 256> directa{};
  std::array<uint8_t, 256> inversa{};
};

bool EsHueco(int c) { return c == 129 || c == 141 || c == 143 || c == 144 || c == 157; }

const Permutacion& PermutacionClave() {
  static const Permutacion p = [] {
    Permutacion r;
    std::vector<int> imprimibles;
    for (int c = 0; c < 256; ++c) {
      r.directa[c] = r.inversa[c] = static_cast<uint8_t>(c);
      if ((c >= 33 && c <= 126) || (c >= 128 && !EsHueco(c))) imprimibles.push_back(c);
    }
    // i -> 5i + 11 módulo 217: una biyección porque 5 y 217 (7 × 31) son primos entre sí.
    const size_t n = imprimibles.size();
    for (size_t i = 0; i < n; ++i) {
      int destino = imprimibles[(5 * i + 11) % n];
      r.directa[imprimibles[i]] = static_cast<uint8_t>(destino);
      r.inversa[destino] = static_cast<uint8_t>(imprimibles[i]);
    }
    return r;
  }();
  return p;
}

// Número entero de 16 bits de un trozo de la respuesta (su parte entera; 0 si no es un número).
int TrozoEntero(const std::string& trozo) {
  double v = std::trunc(vb::Val(trozo));
  if (v < -32768.0 || v > 32767.0) vb::Raise(vb::errDesbordamiento);
  return static_cast<int>(v);
}

}  // namespace

std::string DesplazarCaracteres(const std::string& texto) {
  std::string r;
  for (char32_t c : vb::APuntos(vb::Trim(texto))) {
    int codigo = vb::CodigoCp1252(c);
    if (codigo < 0) codigo = '?';  // sin código en la página: como Asc
    r += vb::Chr((codigo + kDesplazamiento) % 256);
  }
  return r;
}

std::string CodificarClave(const std::string& texto) {
  std::u32string puntos = vb::APuntos(texto);
  std::string r;
  for (size_t i = 0; i < 4; ++i) {
    char32_t c = i < puntos.size() ? puntos[i] : U'\0';
    if (c == U'\0' || c == U' ') {
      r.push_back('\0');
      continue;
    }
    int codigo = vb::CodigoCp1252(c);
    if (codigo < 0) codigo = '?';
    r += vb::Chr(PermutacionClave().directa[static_cast<size_t>(codigo)]);
  }
  return r;
}

std::string DecodificarClave(const std::string& forma) {
  std::string r;
  for (char32_t c : vb::APuntos(forma)) {
    if (c == U'\0') continue;
    int codigo = vb::CodigoCp1252(c);
    if (codigo < 0) codigo = '?';
    r += vb::Chr(PermutacionClave().inversa[static_cast<size_t>(codigo)]);
  }
  return r;
}

std::string DecodificarSecuencia(const std::string& respuesta) {
  // Parejas en posiciones seguidas: clave en la par, valor en la impar; un número suelto al
  // final no forma pareja.
  std::vector<std::string> trozos = vb::Split(respuesta, "-");
  std::string r;
  for (size_t i = 0; i + 1 < trozos.size(); i += 2) {
    int clave = TrozoEntero(trozos[i]);
    int valor = TrozoEntero(trozos[i + 1]);
    int diferencia = valor - clave;
    if (diferencia < -256 || diferencia > 255) vb::Raise(vb::errLlamadaNoValida);
    r += vb::Chr(diferencia < 0 ? diferencia + 256 : diferencia);
  }
  return r;
}

std::string CodificarSecuencia(const std::string& texto) {
  std::string r;
  int posicion = 0;
  for (char32_t c : vb::APuntos(texto)) {
    int codigo = vb::CodigoCp1252(c);
    if (codigo < 0) codigo = '?';
    int clave = (posicion * 37 + 101) % 256;  // claves que cambian con la posición
    int valor = clave + codigo;
    if (valor > 255) valor -= 256;  // la diferencia negativa se corrige con +256 al leer
    if (!r.empty()) r += "-";
    r += std::to_string(clave) + "-" + std::to_string(valor);
    ++posicion;
  }
  return r;
}
