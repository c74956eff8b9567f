// Lector MIME mínimo para comprobar los correos que reciben los servidores de prueba.
#include "support/LectorMime.h"

#include <openssl/evp.h>

#include <cctype>

namespace prueba {

namespace {

// Casting to unsigned char keeps bytes above 127 from reaching tolower as negative values, which
// the standard leaves undefined.
std::string Minusculas(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Strips only spaces and tabs; a string that is all blanks becomes empty.
std::string Recortar(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Returns -1 for anything that isn't a hex digit, so callers can keep a malformed escape as
// literal text.
int ValorHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "tipo; a=b; c="d"" -> tipo y parámetros.
void LeerContentType(const std::string& valor, std::string& tipo, std::map<std::string, std::string>& params) {
  // The type is whatever comes before the first semicolon, trimmed and lowercased. Each parameter
  // runs from a semicolon to the next =. A quoted value ends at the closing quote and may contain
  // semicolons; an unquoted one ends at the next semicolon and is trimmed. Example: "text/plain;
  // charset=\"utf-8\"; x=1" gives tipo "text/plain", charset "utf-8" and x "1". A trailing segment
  // with no = ends the loop.
  size_t i = valor.find(';');
  tipo = Minusculas(Recortar(valor.substr(0, i)));
  while (i != std::string::npos) {
    size_t inicio = i + 1;
    size_t igual = valor.find('=', inicio);
    if (igual == std::string::npos) break;
    std::string nombre = Minusculas(Recortar(valor.substr(inicio, igual - inicio)));
    std::string v;
    size_t k = igual + 1;
    while (k < valor.size() && valor[k] == ' ') ++k;
    if (k < valor.size() && valor[k] == '"') {
      size_t cierre = valor.find('"', k + 1);
      v = valor.substr(k + 1, cierre - k - 1);
      i = valor.find(';', cierre);
    } else {
      i = valor.find(';', k);
      v = Recortar(valor.substr(k, i == std::string::npos ? std::string::npos : i - k));
    }
    // Parameter names are lowercased but values are not; a repeated name keeps the last value.
    params[nombre] = v;
  }
}

std::string DescodificarPorcentajes(const std::string& s) {
  std::string r;
  for (size_t i = 0; i < s.size(); ++i) {
    // %XX becomes the byte with that hex value only when both following characters are hex digits,
    // so "%zz" or a % near the end is copied literally.
    if (s[i] == '%' && i + 2 < s.size() && ValorHex(s[i + 1]) >= 0 && ValorHex(s[i + 2]) >= 0) {
      r.push_back(static_cast<char>(ValorHex(s[i + 1]) * 16 + ValorHex(s[i + 2])));
      i += 2;
    } else {
      r.push_back(s[i]);
    }
  }
  return r;
}

}  // namespace

std::string ParteMime::Cabecera(const std::string& nombre) const {
  auto it = cabeceras.find(Minusculas(nombre));
  return it == cabeceras.end() ? std::string() : it->second;
}

// filename* takes precedence over filename, and filename over the Content-Type name parameter.
// filename* is charset'language'value; only the part after the two quotes is percent-decoded, so
// "UTF-8''a%20b.pdf" gives "a b.pdf". The other two may carry encoded words.
std::string ParteMime::NombreFichero() const {
  std::string tipoDisp;
  std::map<std::string, std::string> disp;
  LeerContentType(Cabecera("Content-Disposition"), tipoDisp, disp);
  if (disp.count("filename*")) {
    std::string v = disp["filename*"];
    auto p = v.find("''");
    return DescodificarPorcentajes(p == std::string::npos ? v : v.substr(p + 2));
  }
  if (disp.count("filename")) return DescodificarCabeceraMime(disp["filename"]);
  auto it = parametros.find("name");
  return it == parametros.end() ? std::string() : DescodificarCabeceraMime(it->second);
}

std::string DescodificarQuotedPrintable(const std::string& texto) {
  std::string r;
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] != '=') {
      r.push_back(texto[i]);
      continue;
    }
    // An = right before CRLF is a soft line break: the = and the line end are both dropped, which
    // joins the two lines.
    if (texto.compare(i + 1, 2, "\r\n") == 0) {  // salto blando
      i += 2;
    } else if (i + 2 < texto.size() && ValorHex(texto[i + 1]) >= 0 && ValorHex(texto[i + 2]) >= 0) {
      r.push_back(static_cast<char>(ValorHex(texto[i + 1]) * 16 + ValorHex(texto[i + 2])));
      i += 2;
    } else {
      r.push_back('=');
    }
  }
  return r;
}

std::string DescodificarBase64(const std::string& texto) {
  std::string limpio;
  for (char c : texto)
    if (!std::isspace(static_cast<unsigned char>(c))) limpio.push_back(c);
  // Whitespace and line breaks are removed first. Empty input, or a length that isn't a multiple
  // of 4, gives an empty string.
  if (limpio.empty() || limpio.size() % 4 != 0) return {};
  std::string r(limpio.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                          reinterpret_cast<const unsigned char*>(limpio.data()), static_cast<int>(limpio.size()));
  if (n < 0) return {};
  // EVP_DecodeBlock counts padding as output bytes, so each trailing = removes one. A last group
  // ending in "==" yields 3 bytes, minus 2, which leaves 1.
  size_t relleno = (limpio.back() == '=') + (limpio[limpio.size() - 2] == '=');
  r.resize(static_cast<size_t>(n) - relleno);
  return r;
}

// Copies text outside encoded words =?charset?B|Q?data?= as it is and decodes the data inside
// them. The charset is ignored, so the bytes come out in whatever charset they were encoded in.
std::string DescodificarCabeceraMime(const std::string& valor) {
  std::string r;
  size_t i = 0;
  bool anteriorCodificada = false;
  while (i < valor.size()) {
    size_t ini = valor.find("=?", i);
    if (ini == std::string::npos) {
      r += valor.substr(i);
      break;
    }
    std::string entre = valor.substr(i, ini - i);
    // Entre dos palabras codificadas sólo hay espacio de plegado, que no cuenta.
    if (!(anteriorCodificada && entre.find_first_not_of(" \t\r\n") == std::string::npos)) r += entre;
    // q1 ends the charset, q2 ends the encoding letter, and fin is the closing ?=. If any of them
    // is missing, the rest of the value is copied undecoded.
    size_t q1 = valor.find('?', ini + 2);
    size_t q2 = q1 == std::string::npos ? q1 : valor.find('?', q1 + 1);
    size_t fin = q2 == std::string::npos ? q2 : valor.find("?=", q2 + 1);
    if (fin == std::string::npos) {
      r += valor.substr(ini);
      break;
    }
    char cod = static_cast<char>(std::toupper(static_cast<unsigned char>(valor[q1 + 1])));
    std::string datos = valor.substr(q2 + 1, fin - q2 - 1);
    if (cod == 'B') {
      r += DescodificarBase64(datos);
    } else {
      // In Q encoding an underscore stands for a space. It is replaced before the =XX escapes are
      // decoded, so an escaped underscore stays an underscore.
      for (auto& c : datos)
        if (c == '_') c = ' ';
      r += DescodificarQuotedPrintable(datos);
    }
    i = fin + 2;
    anteriorCodificada = true;
  }
  return r;
}

// Headers end at the first blank line (CRLF CRLF); without one, the whole text is headers and the
// body is empty. A multipart body is cut at its boundary and each part is parsed recursively. Any
// other body is decoded by its Content-Transfer-Encoding.
ParteMime LeerMime(const std::string& texto) {
  ParteMime p;
  size_t corte = texto.find("\r\n\r\n");
  std::string cabeceras = corte == std::string::npos ? texto : texto.substr(0, corte);
  p.cuerpoCrudo = corte == std::string::npos ? std::string() : texto.substr(corte + 4);
  // Cabeceras desplegadas.
  std::string nombre, valor;
  // Stores the header being built under its lowercased name. It is called when the next header
  // starts and once after the loop, so the last header isn't lost. A repeated header keeps its
  // last value.
  auto guardar = [&] {
    if (!nombre.empty()) p.cabeceras[Minusculas(nombre)] = Recortar(valor);
  };
  size_t i = 0;
  // The <= lets an empty header block pass once without effect; the loop ends when no further CRLF
  // is found.
  while (i <= cabeceras.size()) {
    size_t fin = cabeceras.find("\r\n", i);
    std::string linea = cabeceras.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
    // A line starting with space or tab continues the previous header. It is appended with its
    // leading whitespace, which stays inside the value because Recortar only trims the ends.
    if (!linea.empty() && (linea[0] == ' ' || linea[0] == '\t')) {
      valor += linea;  // continuación plegada
    } else if (!linea.empty()) {
      guardar();
      size_t dp = linea.find(':');
      nombre = linea.substr(0, dp);
      valor = dp == std::string::npos ? std::string() : linea.substr(dp + 1);
    }
    if (fin == std::string::npos) break;
    i = fin + 2;
  }
  guardar();
  LeerContentType(p.Cabecera("Content-Type"), p.tipo, p.parametros);
  // A part without a Content-Type is treated as text/plain.
  if (p.tipo.empty()) p.tipo = "text/plain";

  if (p.tipo.rfind("multipart/", 0) == 0) {
    const std::string delim = "--" + p.parametros["boundary"];
    // The CRLF prefix lets a delimiter at the very start of the body be found by the same
    // CRLF--boundary search as the later ones.
    std::string cuerpo = "\r\n" + p.cuerpoCrudo;
    size_t pos = cuerpo.find("\r\n" + delim);
    while (pos != std::string::npos) {
      size_t inicio = pos + 2 + delim.size();
      // A delimiter followed by -- is the closing one. The preamble before the first delimiter and
      // anything after the last are never parsed.
      if (cuerpo.compare(inicio, 2, "--") == 0) break;  // delimitador final
      // A part starts after the rest of its delimiter line and ends before the CRLF that precedes
      // the next delimiter, because that CRLF belongs to the delimiter.
      inicio = cuerpo.find("\r\n", inicio);
      if (inicio == std::string::npos) break;
      inicio += 2;
      size_t siguiente = cuerpo.find("\r\n" + delim, inicio);
      if (siguiente == std::string::npos) break;
      p.partes.push_back(LeerMime(cuerpo.substr(inicio, siguiente - inicio)));
      pos = siguiente;
    }
    return p;
  }
  // The encoding name is lowercased, so BASE64 also matches; other values such as 7bit leave the
  // body unchanged. Multipart parts return earlier, so their cuerpo stays empty.
  const std::string cte = Minusculas(p.Cabecera("Content-Transfer-Encoding"));
  if (cte == "base64") p.cuerpo = DescodificarBase64(p.cuerpoCrudo);
  else if (cte == "quoted-printable") p.cuerpo = DescodificarQuotedPrintable(p.cuerpoCrudo);
  else p.cuerpo = p.cuerpoCrudo;
  return p;
}

}  // namespace prueba
