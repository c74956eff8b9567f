// Composición MIME del correo: cabeceras (con RFC 2047 para textos no ASCII), partes de texto en
// quoted-printable y adjuntos en base64. Todos los límites de línea son los de RFC 5322/2045.
#include "mail/MensajeCorreo.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "files/Rutas.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace correo {

namespace {

const char* const CRLF = "\r\n";

std::string Hex(const unsigned char* datos, size_t n) {
  static const char* digitos = "0123456789abcdef";
  std::string r;
  for (size_t i = 0; i < n; ++i) {
    r.push_back(digitos[datos[i] >> 4]);
    r.push_back(digitos[datos[i] & 15]);
  }
  return r;
}

std::string Aleatorio(size_t bytes) {
  std::string buf(bytes, '\0');
  auto* p = reinterpret_cast<unsigned char*>(buf.data());
  if (RAND_bytes(p, static_cast<int>(bytes)) != 1) vb::Raise(vb::errLlamadaNoValida, "No hay datos aleatorios para el correo");
  return Hex(p, bytes);
}

// Un texto que va en una cabecera no puede traer saltos ni controles (inyección de cabeceras).
void ComprobarCabecera(const std::string& texto, const char* que) {
  for (unsigned char c : texto)
    if (c < 32 || c == 127)
      vb::Raise(vb::errLlamadaNoValida, std::string("Texto no válido en ") + que + " del correo");
}

bool EsAsciiImprimible(const std::string& t) {
  for (unsigned char c : t)
    if (c < 32 || c > 126) return false;
  return true;
}

std::string Base64(const std::string& bytes) {
  std::string r(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(r.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  r.resize(static_cast<size_t>(n));
  return r;
}

// Fecha RFC 5322 de la hora local dada, con la diferencia horaria del sistema en ese momento.
std::string FechaRfc5322(vb::Fecha f) {
  static const char* dias[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t instante = vb::InstanteLocal(f);
  std::tm local{};
  long desfase = 0;
  if (instante != static_cast<std::time_t>(-1) && localtime_r(&instante, &local)) desfase = local.tm_gmtoff / 60;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d %c%02ld%02ld", dias[f.DiaSemana() - 1], f.Dia(),
                meses[f.Mes() - 1], f.Anio(), f.Hora(), f.Minuto(), f.Segundo(), desfase < 0 ? '-' : '+',
                std::labs(desfase) / 60, std::labs(desfase) % 60);
  return buf;
}

std::string DominioDe(const std::string& direccion) {
  auto arroba = direccion.rfind('@');
  std::string d = arroba == std::string::npos ? std::string() : direccion.substr(arroba + 1);
  if (d.empty() || !EsAsciiImprimible(d) || d.find_first_of("<>\" ") != std::string::npos) d = "velmorix.invalid";
  return d;
}

// Nombre de fichero para Content-Type/Content-Disposition: sin controles ni comillas.
std::string NombreLimpio(const std::string& nombre) {
  std::string r;
  for (unsigned char c : nombre)
    if (c >= 32 && c != 127 && c != '"' && c != '\\') r.push_back(static_cast<char>(c));
  return r.empty() ? std::string("adjunto") : r;
}

// filename*=UTF-8''... (RFC 2231): todo lo que no es letra, cifra o "-._~" va en %XX.
std::string NombreRfc2231(const std::string& nombre) {
  static const char* digitos = "0123456789ABCDEF";
  std::string r = "UTF-8''";
  for (unsigned char c : nombre) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      r.push_back(static_cast<char>(c));
    } else {
      r.push_back('%');
      r.push_back(digitos[c >> 4]);
      r.push_back(digitos[c & 15]);
    }
  }
  return r;
}

// Cada parte se escribe sin el salto final: el salto que precede a un delimitador es del delimitador.
std::string ParteTexto(const char* tipo, const std::string& contenido) {
  std::string r;
  r += std::string("Content-Type: ") + tipo + "; charset=UTF-8" + CRLF;
  r += std::string("Content-Transfer-Encoding: quoted-printable") + CRLF + CRLF;
  r += CodificarQuotedPrintable(contenido);
  return r;
}

std::string Multiparte(const char* tipo, const std::string& frontera, const std::vector<std::string>& partes) {
  std::string r = std::string("Content-Type: ") + tipo + "; boundary=\"" + frontera + "\"" + CRLF + CRLF;
  for (const auto& p : partes) r += "--" + frontera + CRLF + p + CRLF;
  r += "--" + frontera + "--";
  return r;
}

std::string ParteAlternativa(const Mensaje& m, const std::string& frontera) {
  if (!m.texto) return ParteTexto("text/html", m.html);
  return Multiparte("multipart/alternative", frontera, {ParteTexto("text/plain", *m.texto), ParteTexto("text/html", m.html)});
}

std::string ParteAdjunto(const Adjunto& a) {
  const std::string nombre = NombreLimpio(a.nombre);
  const std::string tipo = a.tipo.empty() ? TipoPorNombre(nombre) : a.tipo;
  ComprobarCabecera(tipo, "el tipo de un adjunto");
  std::string r;
  if (EsAsciiImprimible(nombre)) {
    r += "Content-Type: " + tipo + "; name=\"" + nombre + "\"" + CRLF;
    r += "Content-Disposition: attachment; filename=\"" + nombre + "\"" + CRLF;
  } else {
    // Los clientes antiguos leen name con RFC 2047; los actuales, filename* (RFC 2231).
    r += "Content-Type: " + tipo + ";" + CRLF + " name=\"" + CodificarCabecera(nombre) + "\"" + CRLF;
    r += "Content-Disposition: attachment;" + std::string(CRLF) + " filename*=" + NombreRfc2231(nombre) + CRLF;
  }
  r += std::string("Content-Transfer-Encoding: base64") + CRLF + CRLF;
  std::string datos = CodificarBase64Lineas(a.contenido);
  if (!datos.empty()) datos.resize(datos.size() - 2);  // sin el último salto
  return r + datos;
}

}  // namespace

std::vector<std::string> Direcciones(const std::string& lista) {
  std::vector<std::string> r;
  std::string actual;
  auto cerrar = [&] {
    std::string d = vb::Trim(actual);
    auto abre = d.find('<');
    auto cierra = d.rfind('>');
    if (abre != std::string::npos && cierra != std::string::npos && cierra > abre) d = d.substr(abre + 1, cierra - abre - 1);
    d = vb::Trim(d);
    if (!d.empty()) r.push_back(d);
    actual.clear();
  };
  for (char c : lista) {
    if (c == ',' || c == ';') cerrar();
    else actual.push_back(c);
  }
  cerrar();
  return r;
}

std::string TipoPorNombre(const std::string& nombre) {
  if (vb::IgualesSinMayusculas(rutas::Extension(nombre), "pdf")) return "application/pdf";
  return "application/octet-stream";
}

std::string CodificarQuotedPrintable(const std::string& bytes) {
  static const char* digitos = "0123456789ABCDEF";
  std::string r;
  r.reserve(bytes.size() + bytes.size() / 8);
  size_t largo = 0;  // caracteres de la línea codificada en curso
  const size_t n = bytes.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') {  // salto de línea real
      r += CRLF;
      largo = 0;
      ++i;
      continue;
    }
    const bool finDeLinea = i + 1 == n || (bytes[i + 1] == '\r' && i + 2 < n && bytes[i + 2] == '\n');
    char ficha[4] = {0, 0, 0, 0};
    if (((c == ' ' || c == '\t') && !finDeLinea) || (c >= 33 && c <= 126 && c != '=')) {
      ficha[0] = static_cast<char>(c);
    } else {
      ficha[0] = '=';
      ficha[1] = digitos[c >> 4];
      ficha[2] = digitos[c & 15];
    }
    const size_t t = ficha[1] ? 3 : 1;
    if (largo + t > 75) {  // salto blando: "=" al final deja la línea en 76
      r += "=\r\n";
      largo = 0;
    }
    r.append(ficha, t);
    largo += t;
  }
  return r;
}

std::string CodificarBase64Lineas(const std::string& bytes) {
  std::string r;
  for (size_t i = 0; i < bytes.size(); i += 57) {  // 57 bytes dan 76 caracteres
    r += Base64(bytes.substr(i, 57));
    r += CRLF;
  }
  return r;
}

std::string CodificarCabecera(const std::string& texto) {
  if (EsAsciiImprimible(texto)) return texto;
  // Trozos de 45 bytes como mucho sin partir un carácter UTF-8: cada palabra queda en 72.
  std::string r;
  size_t i = 0;
  while (i < texto.size()) {
    size_t fin = std::min(texto.size(), i + 45);
    while (fin < texto.size() && fin > i && (static_cast<unsigned char>(texto[fin]) & 0xC0) == 0x80) --fin;
    if (fin == i) fin = std::min(texto.size(), i + 45);
    if (!r.empty()) r += "\r\n ";
    r += "=?UTF-8?B?" + Base64(texto.substr(i, fin - i)) + "?=";
    i = fin;
  }
  return r;
}

std::string ComponerMime(const Mensaje& m, vb::Fecha fecha) {
  ComprobarCabecera(m.de, "el remitente");
  ComprobarCabecera(m.para, "el destinatario");
  ComprobarCabecera(m.asunto, "el asunto");
  const std::string semilla = Aleatorio(12);
  const std::string fronteraMixta = "=_VxSII_mixta_" + semilla;
  const std::string fronteraAlternativa = "=_VxSII_alternativa_" + semilla;

  std::string r;
  r += "From: " + m.de + CRLF;
  r += "To: " + vb::Join(Direcciones(m.para), ", ") + CRLF;
  r += "Subject: " + CodificarCabecera(m.asunto) + CRLF;
  r += "Date: " + FechaRfc5322(fecha) + CRLF;
  r += "Message-ID: <" + Aleatorio(16) + "@" + DominioDe(m.de) + ">" + CRLF;
  r += std::string("MIME-Version: 1.0") + CRLF;
  if (m.adjuntos.empty() && !m.texto) {
    // Una sola parte: el "=" final (salto blando) evita que el salto obligatorio de la última
    // línea pase a ser parte del HTML.
    return r + ParteAlternativa(m, fronteraAlternativa) + "=" + CRLF;
  }
  if (m.adjuntos.empty()) return r + ParteAlternativa(m, fronteraAlternativa) + CRLF;
  std::vector<std::string> partes{ParteAlternativa(m, fronteraAlternativa)};
  for (const auto& a : m.adjuntos) partes.push_back(ParteAdjunto(a));
  return r + Multiparte("multipart/mixed", fronteraMixta, partes) + CRLF;
}

}  // namespace correo
