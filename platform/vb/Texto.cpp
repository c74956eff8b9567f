// Funciones de texto por puntos de código sobre UTF-8, con plegado de mayúsculas español.
#include "vb/Texto.h"

#include "vb/Cp1252.h"
#include "vb/VbError.h"

namespace vb {

const std::string vbCrLf = "\r\n";
const std::string vbCr = "\r";
const std::string vbLf = "\n";
const std::string vbTab = "\t";

// Pure ASCII means one byte per character, which lets the functions below skip decoding.
bool EsSoloAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// Lee un carácter en s[i] y avanza i. Un byte inválido se toma como su carácter Windows-1252.
static char32_t LeerPunto(std::string_view s, size_t& i) {
  // A byte below 0x80 is a whole character by itself.
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  int extra = 0;
  char32_t c = 0;
  // The lead byte gives the number of continuation bytes: 110xxxxx takes 1, 1110xxxx takes 2 and
  // 11110xxx takes 3. The remaining low bits start the code point.
  if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
  } else {
    ++i;
    return CaracterCp1252(b);
  }
  // Every continuation byte must lie inside s. A sequence cut short at the end yields only its
  // lead byte, and the following bytes are then read one at a time.
  if (i + extra >= s.size()) {
    ++i;
    return CaracterCp1252(b);
  }
  for (int k = 1; k <= extra; ++k) {
    unsigned char cb = static_cast<unsigned char>(s[i + k]);
    if ((cb & 0xC0) != 0x80) {
      ++i;
      return CaracterCp1252(b);
    }
    // Each continuation adds 6 bits; "ñ" is C3 B1, so c goes from 0x03 to (0x03 << 6) | 0x31 =
    // 0xF1.
    c = (c << 6) | (cb & 0x3F);
  }
  // Formas demasiado largas o fuera de rango: se leen byte a byte.
  if ((extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF)) {
    // Only the lead byte is consumed, so an overlong pair such as C0 80 becomes two Windows-1252
    // characters.
    ++i;
    return CaracterCp1252(b);
  }
  i += extra + 1;
  return c;
}

std::u32string APuntos(std::string_view s) {
  std::u32string r;
  // Each code point takes at least one byte, so s.size() is an upper bound on the result.
  r.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) r.push_back(LeerPunto(s, i));
  return r;
}

void AnadirUtf8(std::string& d, char32_t c) {
  // The output length follows the code point range: 1 byte below 0x80, 2 below 0x800, 3 below
  // 0x10000, otherwise 4.
  if (c < 0x80) {
    d.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    d.push_back(static_cast<char>(0xC0 | (c >> 6)));
    d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    d.push_back(static_cast<char>(0xE0 | (c >> 12)));
    d.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    d.push_back(static_cast<char>(0xF0 | (c >> 18)));
    d.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string DePuntos(std::u32string_view u) {
  std::string r;
  // Each code point needs at least one byte, so u.size() is only a lower bound.
  r.reserve(u.size());
  for (char32_t c : u) AnadirUtf8(r, c);
  return r;
}

// Texto que ya es UTF-8 válido se devuelve tal cual en las funciones de corte.
static std::string Normalizado(std::string_view s) {
  // Decoding and re-encoding keeps valid UTF-8 unchanged and turns stray bytes into their
  // Windows-1252 characters in UTF-8.
  if (EsSoloAscii(s)) return std::string(s);
  return DePuntos(APuntos(s));
}

long Len(std::string_view s) {
  // The result counts code points, so "año" (4 bytes) gives 3.
  if (EsSoloAscii(s)) return static_cast<long>(s.size());
  return static_cast<long>(APuntos(s).size());
}

std::string Left(std::string_view s, long n) {
  if (n < 0) Raise(errLlamadaNoValida);
  // substr clamps, so an n larger than the text returns all of it.
  if (EsSoloAscii(s)) return std::string(s.substr(0, static_cast<size_t>(n)));
  auto u = APuntos(s);
  return DePuntos(std::u32string_view(u).substr(0, static_cast<size_t>(n)));
}

std::string Right(std::string_view s, long n) {
  if (n < 0) Raise(errLlamadaNoValida);
  if (EsSoloAscii(s)) {
    // k is clamped to 0 when n reaches or passes the length, so the whole text is returned.
    size_t k = static_cast<size_t>(n) >= s.size() ? 0 : s.size() - static_cast<size_t>(n);
    return std::string(s.substr(k));
  }
  auto u = APuntos(s);
  size_t k = static_cast<size_t>(n) >= u.size() ? 0 : u.size() - static_cast<size_t>(n);
  return DePuntos(std::u32string_view(u).substr(k));
}

std::string Mid(std::string_view s, long start, long n) {
  if (start < 1) Raise(errLlamadaNoValida);
  if (EsSoloAscii(s)) {
    // start is 1-based. A start past the end gives "" instead of letting substr throw.
    size_t k = static_cast<size_t>(start - 1);
    if (k >= s.size()) return {};
    return std::string(s.substr(k, n < 0 ? std::string_view::npos : static_cast<size_t>(n)));
  }
  auto u = APuntos(s);
  size_t k = static_cast<size_t>(start - 1);
  if (k >= u.size()) return {};
  return DePuntos(std::u32string_view(u).substr(k, n < 0 ? std::u32string_view::npos : static_cast<size_t>(n)));
}

char32_t MayusculaDe(char32_t c) {
  // Below 0x100, the Latin-1 letters 0xE0-0xFE move down by 0x20 (ñ 0xF1 becomes Ñ 0xD1), except
  // 0xF7 (÷). ÿ, œ, š and ž map to their capitals outside that block.
  if (c >= 'a' && c <= 'z') return c - 32;
  // Everything else below 0xE0 is left unchanged, including ß (0xDF).
  if (c < 0xE0) return c;
  if (c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (c == 0x153) return 0x152;
  if (c == 0x161) return 0x160;
  if (c == 0x17E) return 0x17D;
  return c;
}

char32_t MinusculaDe(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c < 0xC0) return c;
  // 0xC0-0xDE move up by 0x20, except 0xD7 (×).
  if (c <= 0xDE && c != 0xD7) return c + 32;
  if (c == 0x178) return 0xFF;
  if (c == 0x152) return 0x153;
  if (c == 0x160) return 0x161;
  if (c == 0x17D) return 0x17E;
  return c;
}

std::string UCase(std::string_view s) {
  if (EsSoloAscii(s)) {
    std::string r(s);
    for (char& c : r)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return r;
  }
  auto u = APuntos(s);
  for (char32_t& c : u) c = MayusculaDe(c);
  return DePuntos(u);
}

std::string LCase(std::string_view s) {
  if (EsSoloAscii(s)) {
    std::string r(s);
    for (char& c : r)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return r;
  }
  auto u = APuntos(s);
  for (char32_t& c : u) c = MinusculaDe(c);
  return DePuntos(u);
}

// Folding to capitals makes "Año", "año" and "AÑO" all give the key "AÑO".
std::string Plegar(std::string_view s) { return UCase(s); }

std::string LTrim(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return Normalizado(s.substr(i));
}

std::string RTrim(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return Normalizado(s.substr(0, n));
}

std::string Trim(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  return Normalizado(s.substr(i, n - i));
}

static std::u32string PlegarPuntos(std::u32string u) {
  // The string is taken by value so that callers can move it in and have it folded in place.
  for (char32_t& c : u) c = MayusculaDe(c);
  return u;
}

long InStr(long start, std::string_view s, std::string_view buscado, Comparar modo) {
  if (start < 1) Raise(errLlamadaNoValida);
  auto u = APuntos(s);
  auto b = APuntos(buscado);
  // start may be one past the end only when searching for "": for "abc", start 4 with "" returns
  // 4, but start 4 with "b" returns 0.
  if (static_cast<size_t>(start) > u.size() + (b.empty() ? 1 : 0)) return 0;
  if (b.empty()) return start;
  // Folding maps each code point to exactly one code point, so positions in the folded text are
  // positions in the original.
  if (modo == Comparar::Texto) {
    u = PlegarPuntos(std::move(u));
    b = PlegarPuntos(std::move(b));
  }
  size_t p = u.find(b, static_cast<size_t>(start - 1));
  return p == std::u32string::npos ? 0 : static_cast<long>(p + 1);
}

long InStr(std::string_view s, std::string_view buscado, Comparar modo) { return InStr(1, s, buscado, modo); }

long InStrRev(std::string_view s, std::string_view buscado, long start, Comparar modo) {
  auto u = APuntos(s);
  auto b = APuntos(buscado);
  if (start == 0 || start < -1) Raise(errLlamadaNoValida);
  if (start == -1) start = static_cast<long>(u.size());
  // The empty-pattern check comes before the range check, so InStrRev("abc", "", 10) returns 10.
  if (b.empty()) return start;
  if (static_cast<size_t>(start) > u.size()) return 0;
  if (modo == Comparar::Texto) {
    u = PlegarPuntos(std::move(u));
    b = PlegarPuntos(std::move(b));
  }
  if (b.size() > static_cast<size_t>(start)) return 0;
  // The search starts at start minus the pattern length, so a match must end at or before start.
  // For "abcabc" with "bc" and start 5, rfind from 3 finds index 1, which returns 2.
  size_t p = u.rfind(b, static_cast<size_t>(start) - b.size());
  return p == std::u32string::npos ? 0 : static_cast<long>(p + 1);
}

std::string Replace(std::string_view s, std::string_view buscado, std::string_view nuevo, Comparar modo) {
  // An empty search text returns s byte for byte, without normalizing it.
  if (buscado.empty()) return std::string(s);
  if (modo == Comparar::Binaria) {
    std::string r;
    r.reserve(s.size());
    size_t i = 0;
    while (true) {
      // The search resumes after each match, so matches never overlap and the replacement is never
      // rescanned: "aaa" with "aa" -> "b" gives "ba".
      size_t p = s.find(buscado, i);
      if (p == std::string_view::npos) break;
      r.append(s.substr(i, p - i));
      r.append(nuevo);
      i = p + buscado.size();
    }
    r.append(s.substr(i));
    return r;
  }
  auto u = APuntos(s);
  // Matches are found in the folded copy pu, but text is copied from the unfolded u; the indices
  // agree because folding is one code point for one.
  auto pu = PlegarPuntos(u);
  auto b = PlegarPuntos(APuntos(buscado));
  auto n = APuntos(nuevo);
  std::u32string r;
  size_t i = 0;
  while (true) {
    size_t p = pu.find(b, i);
    if (p == std::u32string::npos) break;
    r.append(u, i, p - i);
    r.append(n);
    i = p + b.size();
  }
  r.append(u, i, std::u32string::npos);
  return DePuntos(r);
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
  std::vector<std::string> r;
  // An empty s gives no parts at all, not one empty part.
  if (s.empty()) return r;
  if (sep.empty()) {
    r.emplace_back(s);
    return r;
  }
  size_t i = 0;
  while (true) {
    size_t p = s.find(sep, i);
    if (p == std::string_view::npos) {
      r.emplace_back(s.substr(i));
      break;
    }
    r.emplace_back(s.substr(i, p - i));
    // Adjacent or trailing separators give empty parts: "a,,b," with "," gives "a", "", "b", "".
    i = p + sep.size();
  }
  return r;
}

std::string Join(const std::vector<std::string>& partes, std::string_view sep) {
  std::string r;
  for (size_t i = 0; i < partes.size(); ++i) {
    if (i) r.append(sep);
    r.append(partes[i]);
  }
  return r;
}

std::string Space(long n) {
  if (n < 0) Raise(errLlamadaNoValida);
  return std::string(static_cast<size_t>(n), ' ');
}

std::string Cadena(long n, char32_t c) {
  if (n < 0) Raise(errLlamadaNoValida);
  std::string r;
  for (long i = 0; i < n; ++i) AnadirUtf8(r, c);
  return r;
}

int Asc(std::string_view s) {
  if (s.empty()) Raise(errLlamadaNoValida);
  size_t i = 0;
  // A character with no Windows-1252 code gives a negative k and is returned as '?' (63).
  int k = CodigoCp1252(LeerPunto(s, i));
  return k < 0 ? '?' : k;
}

std::string Chr(int codigo) {
  if (codigo < 0 || codigo > 255) Raise(errLlamadaNoValida);
  std::string r;
  // The code is mapped through the Windows-1252 table before encoding, so Chr(241) returns the two
  // bytes of ñ.
  AnadirUtf8(r, CaracterCp1252(codigo));
  return r;
}

long AscW(std::string_view s) {
  if (s.empty()) Raise(errLlamadaNoValida);
  size_t i = 0;
  // An invalid byte returns the code point of its Windows-1252 character, not the raw byte value.
  return static_cast<long>(LeerPunto(s, i));
}

std::string ChrW(long codigo) {
  if (codigo < 0 || codigo > 0x10FFFF) Raise(errLlamadaNoValida);
  std::string r;
  AnadirUtf8(r, static_cast<char32_t>(codigo));
  return r;
}

int StrComp(std::string_view a, std::string_view b, Comparar modo) {
  auto ua = APuntos(a);
  auto ub = APuntos(b);
  if (modo == Comparar::Texto) {
    ua = PlegarPuntos(std::move(ua));
    ub = PlegarPuntos(std::move(ub));
  }
  // Comparison is by code point value, not by locale collation: in binary mode "Z" sorts before
  // "a" and "á" (0xE1) sorts after "z".
  int c = ua.compare(ub);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IgualesSinMayusculas(std::string_view a, std::string_view b) {
  if (EsSoloAscii(a) && EsSoloAscii(b)) {
    // In pure ASCII each character is one byte, so texts of different byte lengths cannot be
    // equal.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
      if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
      if (x != y) return false;
    }
    return true;
  }
  return StrComp(a, b, Comparar::Texto) == 0;
}

static bool LikeDesde(const std::u32string& s, size_t i, const std::u32string& p, size_t j) {
  while (j < p.size()) {
    char32_t pc = p[j];
    if (pc == '*') {
      while (j < p.size() && p[j] == '*') ++j;
      if (j == p.size()) return true;
      for (size_t k = i; k <= s.size(); ++k)
        if (LikeDesde(s, k, p, j)) return true;
      return false;
    }
    // Every pattern element other than '*' needs one character of text.
    if (i >= s.size()) return false;
    if (pc == '?') {
      ++i;
      ++j;
    } else if (pc == '#') {
      if (s[i] < '0' || s[i] > '9') return false;
      ++i;
      ++j;
    } else if (pc == '[') {
      size_t cierre = p.find(']', j + 1);
      if (cierre == std::u32string::npos) Raise(93, "Cadena de modelo no válida");
      // A '!' right after '[' negates the list. The first ']' closes the list, so ']' cannot be a
      // member; "[]" matches nothing and "[!]" matches any one character.
      bool negado = j + 1 < cierre && p[j + 1] == '!';
      size_t k = j + 1 + (negado ? 1 : 0);
      bool dentro = false;
      while (k < cierre) {
        // A range needs three elements before the closing bracket and compares code points; in
        // text mode the pattern is folded too, so "[a-c]" acts as "[A-C]".
        if (k + 2 < cierre && p[k + 1] == '-') {
          if (s[i] >= p[k] && s[i] <= p[k + 2]) dentro = true;
          k += 3;
        } else {
          if (s[i] == p[k]) dentro = true;
          ++k;
        }
      }
      if (dentro == negado) return false;
      ++i;
      j = cierre + 1;
    } else {
      if (s[i] != pc) return false;
      ++i;
      ++j;
    }
  }
  // The pattern is used up, so the match holds only if the text is used up as well.
  return i == s.size();
}

bool Like(std::string_view s, std::string_view patron, Comparar modo) {
  auto u = APuntos(s);
  auto p = APuntos(patron);
  if (modo == Comparar::Texto) {
    u = PlegarPuntos(std::move(u));
    p = PlegarPuntos(std::move(p));
  }
  return LikeDesde(u, 0, p, 0);
}

}  // namespace vb
