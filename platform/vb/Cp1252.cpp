// Tabla de Windows-1252 para los códigos 0x80-0x9F; el resto coincide con Latin-1.
#include "vb/Cp1252.h"

#include "vb/Texto.h"

namespace vb {

namespace {
// 0x80-0x9F; 0 marca un código sin carácter.
constexpr char32_t kAltos[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

// Returns the byte for c. Code points below 0x80 and from 0xA0 to 0xFF are their own byte, as in
// Latin-1. Anything else is looked up in the 32-entry table, and a hit at index i gives 0x80 + i.
// The table holds no value between 0x80 and 0x9F, so those code points return -1, as do ones with
// no byte at all.
int CodigoCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i)
    if (kAltos[i] != 0 && kAltos[i] == c) return 0x80 + i;
  return -1;
}

char32_t CaracterCp1252(int codigo) {
  // Only the low byte counts, so 0x1E9 reads as 0xE9 and the table index always stays within 0-31.
  codigo &= 0xFF;
  if (codigo >= 0x80 && codigo < 0xA0) {
    char32_t c = kAltos[codigo - 0x80];
    return c ? c : 0xFFFD;
  }
  return static_cast<char32_t>(codigo);
}

std::string Utf8ACp1252(const std::string& texto) {
  std::string r;
  for (char32_t c : APuntos(texto)) {
    int k = CodigoCp1252(c);
    // A code point without a byte, such as U+4E2D, is written as '?'.
    r.push_back(k < 0 ? '?' : static_cast<char>(k));
  }
  return r;
}

std::string Cp1252AUtf8(const std::string& bytes) {
  std::u32string u;
  u.reserve(bytes.size());
  // The loop variable is unsigned char so that bytes above 0x7F reach CaracterCp1252 as 128-255
  // rather than as negative values.
  for (unsigned char b : bytes) u.push_back(CaracterCp1252(b));
  return DePuntos(u);
}

}  // namespace vb
