// Texto de los GUID.
#include "com/Identidad.h"

#include <cstdio>
#include <stdexcept>

namespace com {

// Value of one hexadecimal digit in either case, or -1 for any other character.
static int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts 36 characters, or 38 with surrounding braces. Hyphens must sit at 8, 13, 18 and 23, and
// the remaining 32 digits are read in pairs, high digit first ("3A" gives 58), into the 16 octets.
std::optional<Guid> Guid::DesdeTexto(std::string_view t) {
  if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.substr(1, 36);
  if (t.size() != 36) return std::nullopt;
  Guid g;
  size_t o = 0;
  for (size_t i = 0; i < t.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (t[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    int a = ValorHex(t[i]), b = ValorHex(t[i + 1]);
    if (a < 0 || b < 0) return std::nullopt;
    g.octetos[o++] = static_cast<uint8_t>(a * 16 + b);
    i += 2;
  }
  return g;
}

Guid Guid::De(std::string_view texto) {
  auto g = DesdeTexto(texto);
  if (!g) throw std::logic_error("GUID mal escrito: " + std::string(texto));
  return *g;
}

// Always braced and upper case, 38 characters, which fit the 40-byte buffer with its terminator.
std::string Guid::Texto() const {
  const auto& b = octetos;
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return buf;
}

}  // namespace com
