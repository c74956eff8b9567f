// Textos comunes de los mensajes a la Agencia.
#include "DLLGCol/builders/FormatoMensaje.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "DLLGCol/ObjetoLibreria.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace VxSIIGCol {

// Turns an amount into text with a point and exactly two decimals, or "0" for zero. The fast path
// is for a value already in whole cents: 12.5 gives c = 1250, which is within 1e-6 of n, so the
// result is "12.50". Anything else goes through vb::Round to two places.
std::string FormatearImporte(double valor) {
  // Un importe que ya tiene dos decimales (casi todos) no necesita el redondeo decimal. La
  // tolerancia es absoluta y muy por debajo de medio céntimo: una relativa llegaba al medio
  // céntimo desde 50.000,00 y el medio céntimo se redondeaba al par.
  const double c = valor * 100.0;
  const double n = std::nearbyint(c);
  double centimos;
  // Below 9e15 a double still holds every integer exactly, so n is an exact cent count.
  if (std::fabs(c) < 9e15 && std::fabs(c - n) <= 1e-6) centimos = n;
  else centimos = std::nearbyint(vb::Round(valor, 2) * 100.0);
  // Negative zero compares equal to 0.0, so a tiny negative amount also gives "0".
  if (centimos == 0.0) return "0";
  // Cent counts too large for the unsigned conversion, or non-finite values, fall back to printf.
  // The 400-byte buffer fits the longest finite double printed with %.2f.
  if (!std::isfinite(centimos) || std::fabs(centimos) >= 1e18) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", valor);
    return buf;
  }
  const bool negativo = centimos < 0;
  auto entero = static_cast<unsigned long long>(std::fabs(centimos));
  char buf[48];
  char* p = buf + sizeof buf;
  // Digits are written backwards from the end of the buffer: two cents digits, the point, then at
  // least one integer digit. So 5 cents gives "0.05".
  for (int i = 0; i < 2; ++i, entero /= 10) *--p = static_cast<char>('0' + entero % 10);
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + entero % 10);
    entero /= 10;
  } while (entero);
  if (negativo) *--p = '-';
  return std::string(p, static_cast<size_t>(buf + sizeof buf - p));
}

// A blank text means zero. Otherwise vb::TextoANumeroEs must parse it, or errTipos is raised.
std::string FormatearImporte(std::string_view texto) {
  if (vb::Trim(texto).empty()) return "0";
  auto n = vb::TextoANumeroEs(texto);
  if (!n) vb::Raise(vb::errTipos, {}, kLibreria);
  return FormatearImporte(*n);
}

namespace {

// Qué hace LimpiarTexto con cada byte ASCII: 1 se queda, 0 pasa a blanco; los cuatro cambiados
// van aparte.
constexpr std::array<unsigned char, 128> TablaAscii() {
  // Built at compile time. Each listed character maps to 1 (kept as is); every other ASCII byte
  // stays 0.
  std::array<unsigned char, 128> t{};
  for (char c : std::string_view(" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-?:().,'+"))
    t[static_cast<unsigned char>(c)] = 1;
  return t;
}
constexpr auto kAscii = TablaAscii();

// Letras con tilde, diéresis o eñe y su letra simple.
char LetraSimple(char32_t c) {
  switch (c) {
    case U'á': return 'a';
    case U'é': return 'e';
    case U'í': return 'i';
    case U'ó': return 'o';
    case U'ú': case U'ü': return 'u';
    case U'Á': return 'A';
    case U'É': return 'E';
    case U'Í': return 'I';
    case U'Ó': return 'O';
    case U'Ú': case U'Ü': return 'U';
    case U'Ñ': return 'N';
    case U'ñ': return 'n';
    default: return ' ';
  }
}

// Largo de la secuencia UTF-8 que empieza por el byte b (1 si no es un comienzo válido).
size_t LargoUtf8(unsigned char b) {
  // Lead bytes F0–F7 give 4, E0–EF give 3, C0–DF give 2. Continuation bytes, F8–FF and ASCII give
  // 1.
  if (b >= 0xF0 && b < 0xF8) return 4;
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

}  // namespace

// ASCII bytes in the table are kept, '@' becomes "(at)", '&' becomes '+', '_' becomes '-', and any
// other ASCII byte becomes a blank. Non-ASCII sequences become '€'→'E', an accented letter's plain
// letter, or a blank. So "Ñu_@" gives "Nu-(at)".
std::string LimpiarTexto(std::string_view texto) {
  std::string r;
  r.reserve(texto.size());
  for (size_t i = 0; i < texto.size();) {
    const auto b = static_cast<unsigned char>(texto[i]);
    if (b < 0x80) {
      ++i;
      if (kAscii[b]) r.push_back(static_cast<char>(b));
      else if (b == '@') r.append("(at)");
      else if (b == '&') r.push_back('+');
      else if (b == '_') r.push_back('-');
      else r.push_back(' ');
      continue;
    }
    size_t n = LargoUtf8(b);
    // A sequence cut short by the end of the text is shortened, so the read never passes the end.
    if (i + n > texto.size()) n = texto.size() - i;
    const std::u32string punto = vb::APuntos(texto.substr(i, n));
    i += n;
    // Bytes that don't decode to exactly one code point become U+FFFD, which LetraSimple turns
    // into a blank.
    const char32_t c = punto.size() == 1 ? punto[0] : U'\uFFFD';
    r.push_back(c == U'€' ? 'E' : LetraSimple(c));
  }
  // Only leading and trailing blanks are removed; inner runs stay. A text that is all blanks gives
  // "".
  const size_t ini = r.find_first_not_of(' ');
  if (ini == std::string::npos) return {};
  const size_t fin = r.find_last_not_of(' ');
  return r.substr(ini, fin - ini + 1);
}

// Day, month and four-digit year, zero-padded and joined by hyphens: day 5, month 3 gives "05-03-"
// followed by the year.
std::string FechaMensaje(vb::Fecha fecha) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", fecha.Dia(), fecha.Mes(), fecha.Anio());
  return buf;
}

// The text is trimmed before parsing, but the error message quotes it as given.
std::string TextoComoFechaMensaje(std::string_view texto) {
  auto f = vb::TextoAFecha(vb::Trim(texto));
  if (!f) vb::Raise(vb::errTipos, "\"" + std::string(texto) + "\" no es una fecha", kLibreria);
  return FechaMensaje(*f);
}

// Pads to at least two characters: 7 gives "07", 123 stays "123", and -5 stays "-5".
std::string DosCifras(int64_t valor) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(valor));
  return buf;
}

// Joins the fixed base, "fact" for IVA or "igic", "/ws/", the schema name and ".xsd".
std::string EspacioNombres(bool iva, std::string_view esquema) {
  return std::string("https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/aplicaciones/es/aeat/ssii/") +
         (iva ? "fact" : "igic") + "/ws/" + std::string(esquema) + ".xsd";
}

// Every value error raises errLlamadaNoValida with the text "campo: motivo".
void ErrorValor(std::string_view campo, std::string_view motivo) {
  vb::Raise(vb::errLlamadaNoValida, std::string(campo) + ": " + std::string(motivo), kLibreria);
}

// Counts integer digits by dropping ".dd" (except for "0") and the sign: "-1234.56" is 8 − 3 − 1 =
// 4. Thirteen or more integer digits, or a non-finite value, raises the error.
std::string ImporteMensaje(double valor, std::string_view campo) {
  std::string t = FormatearImporte(valor);
  const size_t enteras = t.size() - (t == "0" ? 0 : 3) - (t[0] == '-' ? 1 : 0);
  if (!std::isfinite(valor) || enteras > 12) ErrorValor(campo, "el importe " + t + " tiene más de doce cifras enteras");
  return t;
}

// Length is measured with vb::Len. The same reference is returned, so valor must outlive the
// result.
const std::string& TextoMaximo(const std::string& valor, size_t maximo, std::string_view campo) {
  if (static_cast<size_t>(vb::Len(valor)) > maximo)
    ErrorValor(campo, "el texto tiene más de " + std::to_string(maximo) + " caracteres");
  return valor;
}

// Only an empty number is rejected here; a number of blanks passes this check and then the
// 60-character limit.
const std::string& NumeroFacturaMensaje(const std::string& numero, std::string_view campo) {
  if (numero.empty()) ErrorValor(campo, "el número de factura está vacío");
  return TextoMaximo(numero, 60, campo);
}

// Only spaces count as blank; an empty text is blank.
bool EnBlanco(std::string_view texto) { return texto.find_first_not_of(' ') == std::string_view::npos; }

// The first four characters must all be digits and are returned. A shorter text, or one with a
// non-digit among them, raises the field error.
std::string EjercicioMensaje(const std::string& ejercicio) {
  std::string anio = vb::Left(ejercicio, 4);
  if (anio.size() != 4 || anio.find_first_not_of("0123456789") != std::string::npos)
    ErrorValor("sii:Ejercicio", "el ejercicio \"" + ejercicio + "\" no empieza por un año");
  return anio;
}

// Rejects '/', '\', ".." and NUL with errNombreFichero. It returns the same reference so it can
// sit inside a path expression.
const std::string& TrozoRuta(const std::string& valor, std::string_view que) {
  if (valor.find('/') != std::string::npos || valor.find('\\') != std::string::npos ||
      valor.find("..") != std::string::npos || valor.find('\0') != std::string::npos)
    vb::Raise(vb::errNombreFichero, std::string(que) + " \"" + valor + "\" no puede formar parte de una ruta", kLibreria);
  return valor;
}

}  // namespace VxSIIGCol
