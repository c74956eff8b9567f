// Formatos españoles fijos de números y fechas, Round y Format.
#include "vb/Formato.h"

#include <locale.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"

namespace vb {

// ---------------------------------------------------------------- redondeo

namespace {
// strtod y snprintf siguen la configuración regional del proceso, que la interfaz Qt toma del
// entorno (con LANG=es_ES strtod("12.5") da 12): aquí se llaman siempre con la "C" y el formato
// español se pone a mano.
class ConLocaleC {
public:
  // Switches the calling thread to the "C" locale for as long as the object lives, and the
  // destructor restores the previous one. This gives snprintf and strtod a '.' decimal point.
  ConLocaleC() : anterior_(uselocale(LocaleC())) {}
  ~ConLocaleC() { uselocale(anterior_); }
  ConLocaleC(const ConLocaleC&) = delete;
  ConLocaleC& operator=(const ConLocaleC&) = delete;

private:
  static locale_t LocaleC() {
    // Built once, on first use, and shared by every instance. It is never freed.
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
  }
  locale_t anterior_;
};

// Cifras decimales de |valor| con 15 cifras significativas: el valor decimal que se escribió.
struct Decimal {
  std::string cifras;  // sin ceros a la izquierda salvo "0"
  int exponente = 0;   // valor = 0.cifras × 10^exponente
};

// Formats |v| with "%.14e", which gives 15 significant digits, and drops the '.' at index 1. The
// exponent gains 1 to match the 0.cifras form. Example: 12.5 gives "1.25000000000000e+01", which
// becomes cifras "125" with exponente 2. The caller must hold the "C" locale.
Decimal ADecimal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
  // d.dddddddddddddde±XX
  Decimal d;
  std::string s(buf);
  size_t e = s.find('e');
  d.cifras = s.substr(0, 1) + s.substr(2, e - 2);
  d.exponente = std::atoi(s.c_str() + e + 1) + 1;
  while (d.cifras.size() > 1 && d.cifras.back() == '0') d.cifras.pop_back();
  return d;
}

// Round sin pasar por texto cuando la parte que se quita está lejos de 0, de ½ y de 1: con
// |valor| × 10^decimales < 10^9 las 15 cifras significativas dejan al menos 6 decimales tras la
// última cifra que se conserva, así que la cifra siguiente y el sentido del redondeo son los
// mismos que los del texto, y c / 10^decimales es el double más cercano a la cifra redondeada
// (como strtod). Cerca de esos puntos (o fuera de rango) decide el camino del texto, salvo cuando
// el valor ya tiene esas cifras.
bool RoundDirecto(double valor, int decimales, double& resultado) {
  static constexpr double kPotencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  // Only 0 to 9 decimals have a power in the table. Anything else falls back to the text path.
  if (decimales < 0 || decimales > 9) return false;
  const double p = kPotencias[decimales];
  const double t = std::fabs(valor) * p;
  // Also rejects t of 1e9 or more, where the six spare digits described above are not guaranteed.
  if (!(t < 1e9)) return false;
  const double entera = std::floor(t);
  const double f = t - entera;
  constexpr double kMargen = 1e-5;
  // Example: Round(12.34, 2) gives t close to 1234, so f is within the margin. c / p equals 12.34,
  // so the value is returned unchanged. If c is 0, or c / p does not reproduce the value, the text
  // path decides.
  if (f < kMargen || f > 1 - kMargen) {
    // Un valor que ya es el double de una cifra con esos decimales (un importe en céntimos que se
    // redondea a dos): sus 15 cifras significativas no tienen más y el texto lo devuelve tal cual.
    const double c = f < kMargen ? entera : entera + 1;
    if (c == 0 || c / p != std::fabs(valor)) return false;
    resultado = valor;
    return true;
  }
  // Near half, for example 2.345 × 100 ≈ 234.49999999999997, only the 15-digit text shows whether
  // it rounds up.
  if (std::fabs(f - 0.5) < kMargen) return false;
  const double c = f > 0.5 ? entera + 1 : entera;
  // A value well below half a unit, such as 0.001 to 2 decimals, gives plain 0.0 with no sign.
  if (c == 0) {
    resultado = 0.0;
    return true;
  }
  const double r = c / p;
  resultado = valor < 0 ? -r : r;
  return true;
}

}  // namespace

// Rounds half away from zero on the 15-digit decimal form. Example: 2.345 to 2 decimals gives
// cifras "2345", exponente 1 and conservar 3. c is "234" and the next digit is '5', so c becomes
// "235" and strtod of "0.235e1" gives 2.35.
double RoundPorTexto(double valor, int decimales) {
  ConLocaleC locale;
  Decimal d = ADecimal(valor);
  // Cifras que se conservan: exponente + decimales.
  long conservar = static_cast<long>(d.exponente) + decimales;
  // The value is below the last place kept: 0.0001 to 2 decimals has exponente -3, so conservar is
  // -1 and the result is 0.
  if (conservar < 0) return 0.0;
  // The value already has no more digits than requested, so it is returned as is.
  if (static_cast<size_t>(conservar) >= d.cifras.size()) return valor;
  std::string c = d.cifras.substr(0, static_cast<size_t>(conservar));
  bool subir = d.cifras[static_cast<size_t>(conservar)] >= '5';
  int exp = d.exponente;
  if (subir) {
    int i = static_cast<int>(c.size()) - 1;
    while (i >= 0 && c[i] == '9') c[i--] = '0';
    if (i < 0) {
      c.insert(c.begin(), '1');
      ++exp;
    } else {
      ++c[i];
    }
  }
  // This is reached only when conservar is 0 and the next digit is below '5'. For 0.006 to 2
  // decimals, conservar is 0 and '6' rounds up to "1" with exponente -1, which gives 0.01.
  if (c.empty()) return 0.0;
  std::string texto = "0." + c + "e" + std::to_string(exp);
  double r = std::strtod(texto.c_str(), nullptr);
  return valor < 0 ? -r : r;
}

// Rounds half away from zero after scaling by 100. It goes through neither Round nor text.
long long Centimos(double valor) { return std::llround(valor * 100.0); }

double Round(double valor, int decimales) {
  // NaN, infinities and both signed zeros are returned unchanged. Negative decimals raise
  // errLlamadaNoValida.
  if (!std::isfinite(valor) || valor == 0.0) return valor;
  if (decimales < 0) Raise(errLlamadaNoValida);
  double r;
  if (RoundDirecto(valor, decimales, r)) return r;
  return RoundPorTexto(valor, decimales);
}

// ---------------------------------------------------------------- números <-> texto

std::string NumeroATexto(double valor) {
  // -0.0 also gives "0".
  if (valor == 0.0) return "0";
  // Importes con hasta dos decimales (casi todos los de los libros) sin printf: si valor es el
  // double más cercano a c/100, con c de hasta 13 cifras, %.15g da justo las cifras de c/100.
  if (std::fabs(valor) < 1e11) {
    const long long c = std::llround(valor * 100.0);
    // Example: 12.5 gives c 1250 and 1250 / 100 == 12.5, so the result is "12,5". The second
    // decimal is written only when it is not zero, and -0.05 gives "-0,05".
    if (static_cast<double>(c) / 100.0 == valor) {
      const unsigned long long u = c < 0 ? static_cast<unsigned long long>(-c) : static_cast<unsigned long long>(c);
      std::string s = c < 0 ? "-" : "";
      s += std::to_string(u / 100);
      const unsigned d = static_cast<unsigned>(u % 100);
      if (d != 0) {
        s += ',';
        s += static_cast<char>('0' + d / 10);
        if (d % 10 != 0) s += static_cast<char>('0' + d % 10);
      }
      return s;
    }
  }
  ConLocaleC locale;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", valor);
  std::string s(buf);
  size_t e = s.find('e');
  // The exponent is rewritten in uppercase with zeros trimmed to two digits: "1.5e+20" becomes
  // "1,5E+20".
  if (e != std::string::npos) {
    // 1.5e+20 -> 1,5E+20
    std::string mant = s.substr(0, e), ex = s.substr(e + 1);
    char signo = ex[0];
    std::string num = ex.substr(1);
    while (num.size() > 2 && num[0] == '0') num.erase(0, 1);
    s = mant + "E" + signo + num;
  }
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

// Parses Spanish-format numbers. '.' is a thousands mark until the decimal ',' has appeared, and
// ',' becomes the decimal point. The sign may lead or trail, and an exponent may end the text.
// Example: "1.234,5" gives "1234.5", which is 1234.5, while "1.5" reads as 15.
std::optional<double> TextoANumeroEs(std::string_view texto) {
  ConLocaleC locale;
  std::string s = Trim(texto);
  while (!s.empty() && (s.front() == '\t')) s.erase(0, 1);
  if (s.empty()) return std::nullopt;
  // Hex "&H…" must consist entirely of hex digits. The value is cut to 32 bits, so "&HFFFFFFFF"
  // gives -1.
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    char* fin = nullptr;
    long v = std::strtol(s.c_str() + 2, &fin, 16);
    if (*fin) return std::nullopt;
    return static_cast<double>(static_cast<int32_t>(v));
  }
  std::string limpio;
  size_t i = 0;
  bool negativo = false;
  if (s[i] == '+' || s[i] == '-') {
    negativo = s[i] == '-';
    ++i;
    while (i < s.size() && s[i] == ' ') ++i;
  }
  bool cifras = false, decimal = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      limpio.push_back(c);
      cifras = true;
    } else if (c == '.' && !decimal) {
      continue;  // millares
    } else if (c == ',' && !decimal) {
      limpio.push_back('.');
      decimal = true;
    } else if ((c == 'E' || c == 'e') && cifras) {
      limpio.push_back('e');
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) limpio.push_back(s[i++]);
      bool expCifras = false;
      for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        limpio.push_back(s[i]);
        expCifras = true;
      }
      if (!expCifras || i != s.size()) return std::nullopt;
      break;
    } else if (c == '-' && i == s.size() - 1 && cifras && !negativo) {
      negativo = true;  // signo al final: "12,5-"
    } else {
      return std::nullopt;
    }
  }
  // Text made only of separators, such as "." or ",", is not a number.
  if (!cifras) return std::nullopt;
  double v = std::strtod(limpio.c_str(), nullptr);
  return negativo ? -v : v;
}

// Removes spaces, tabs and line breaks anywhere in the text, so "1 2" reads as 12. It then reads
// the longest leading number with a '.' decimal point and stops at the first other character:
// "12abc" gives 12, and text with no digits gives strtod("") = 0.
double Val(std::string_view texto) {
  ConLocaleC locale;
  std::string s;
  for (char c : texto)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') s.push_back(c);
  if (s.size() > 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h')) {
    // Hex digits are read by strtol up to the first invalid character. The result is not cut to 32
    // bits, unlike TextoANumeroEs.
    return static_cast<double>(std::strtol(s.c_str() + 2, nullptr, 16));
  }
  // Sólo la parte que forma un número con "." decimal.
  size_t i = 0;
  std::string n;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.push_back(s[i++]);
  bool punto = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') n.push_back(c);
    else if (c == '.' && !punto) {
      n.push_back(c);
      punto = true;
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && i + 1 < s.size()) {
      size_t j = i + 1;
      std::string ex = "e";
      if (s[j] == '+' || s[j] == '-') ex.push_back(s[j++]);
      bool hay = false;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
        ex.push_back(s[j++]);
        hay = true;
      }
      if (hay) n += ex;
      break;
    } else break;
  }
  return std::strtod(n.c_str(), nullptr);
}

// ---------------------------------------------------------------- fechas <-> texto

static std::string DosCifras(int v) {
  // Values 0-99 are padded to two digits by hand. Others go through "%02d": 123 stays "123" and -5
  // gives "-5".
  if (v >= 0 && v < 100) return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
  char b[16];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string FechaATexto(Fecha f) {
  bool conFecha = std::trunc(f.Serial()) != 0.0;
  bool conHora = f.SoloHora() != 0.0;
  std::string r;
  if (conFecha || !conHora) {
    char b[32];
    std::snprintf(b, sizeof b, "%02d/%02d/%04d", f.Dia(), f.Mes(), f.Anio());
    r = b;
  }
  if (conHora) {
    if (!r.empty()) r += " ";
    r += std::to_string(f.Hora()) + ":" + DosCifras(f.Minuto()) + ":" + DosCifras(f.Segundo());
  }
  return r;
}

namespace {
// Reads at most maxCifras digits from i and leaves i after them. It returns false when no digit
// was read, with i unchanged.
bool LeerEntero(const std::string& s, size_t& i, int& v, int maxCifras) {
  size_t ini = i;
  v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9' && static_cast<int>(i - ini) < maxCifras) v = v * 10 + (s[i++] - '0');
  return i > ini;
}
}  // namespace

// Accepts "d/m/y" or "yyyy/m/d", where both separators must be the same '/', '-' or '.'. A time
// "h:m" or "h:m:s" may follow, or the text may be a time alone. A four-digit first field puts the
// year first. Years of one or two digits pivot at 30: "1/2/29" gives 2029 and "1/2/30" gives 1930.
// Three-digit years are rejected.
std::optional<Fecha> TextoAFecha(std::string_view texto) {
  std::string s = Trim(texto);
  if (s.empty()) return std::nullopt;
  size_t i = 0;
  int a = 0, b = 0, c = 0;
  bool hayFecha = false;
  int anio = 0, mes = 0, dia = 0;
  size_t ini = i;
  if (LeerEntero(s, i, a, 4) && i < s.size() && (s[i] == '/' || s[i] == '-' || s[i] == '.')) {
    char sep = s[i];
    size_t largoA = i - ini;
    ++i;
    if (!LeerEntero(s, i, b, 2)) return std::nullopt;
    if (i < s.size() && s[i] == sep) {
      ++i;
      size_t iniC = i;
      if (!LeerEntero(s, i, c, 4)) return std::nullopt;
      size_t largoC = i - iniC;
      if (largoA == 4) {
        anio = a;
        mes = b;
        dia = c;
      } else {
        dia = a;
        mes = b;
        anio = c;
        if (largoC <= 2) anio = c < 30 ? 2000 + c : 1900 + c;
        else if (largoC == 3) return std::nullopt;
      }
    } else {
      return std::nullopt;  // d/m sin año: no se admite
    }
    hayFecha = true;
    // Validity is checked after the pivot, so a year below 100 that is written in full, such as
    // "1/1/0099", is rejected.
    if (!Fecha::EsFechaValida(anio, mes, dia)) return std::nullopt;
  } else {
    // With no date, i goes back to the start so the same digits are read again as the hour.
    i = ini;
  }
  int h = 0, mi = 0, se = 0;
  bool hayHora = false;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size()) {
    if (!LeerEntero(s, i, h, 2) || i >= s.size() || s[i] != ':') return std::nullopt;
    ++i;
    if (!LeerEntero(s, i, mi, 2)) return std::nullopt;
    if (i < s.size() && s[i] == ':') {
      ++i;
      if (!LeerEntero(s, i, se, 2)) return std::nullopt;
    }
    // Nothing may follow the time, and hour 24 or minute and second 60 are rejected.
    if (i != s.size() || h > 23 || mi > 59 || se > 59) return std::nullopt;
    hayHora = true;
  }
  if (!hayFecha && !hayHora) return std::nullopt;
  double serial = 0;
  if (hayFecha) serial = Fecha::Desde(anio, mes, dia).Serial();
  double frac = (h * 3600 + mi * 60 + se) / 86400.0;
  // As in Desde, for a serial below zero the time is subtracted so that its size still measures
  // the time of day.
  return Fecha(serial >= 0 ? serial + frac : serial - frac);
}

namespace {
const char* const kMeses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                              "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
const char* const kDias[] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};

// Counts the run of the letter at i, ignoring case: "ddMM" at 0 gives 2, and "Mmm" gives 3.
int Repeticion(const std::string& p, size_t i) {
  char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
  int n = 0;
  while (i + n < p.size() && std::tolower(static_cast<unsigned char>(p[i + n])) == c) ++n;
  return n;
}
}  // namespace

std::string FormatoFecha(Fecha f, std::string_view patronVista) {
  // Las formas de los campos de fecha de las tablas, sin recorrer el patrón (una por campo leído).
  if (patronVista == "dd/mm/yy" || patronVista == "dd/mm/yyyy") {
    std::string r = DosCifras(f.Dia());
    r += '/';
    r += DosCifras(f.Mes());
    r += '/';
    r += patronVista.size() == 8 ? DosCifras(f.Anio() % 100) : std::to_string(f.Anio());
    return r;
  }
  std::string p(patronVista);
  std::string pl = LCase(p);
  // Named formats are expanded into patterns and handled by recursion.
  if (p.empty() || pl == "general date") return FechaATexto(f);
  if (pl == "short date") return FormatoFecha(f, "dd/mm/yyyy");
  if (pl == "long time") return FormatoFecha(f, "hh:nn:ss");
  if (pl == "short time") return FormatoFecha(f, "hh:nn");
  std::string r;
  // 'm' right after an 'h' means minutes. Literals, escapes, quotes, 'w' and 'q' leave the flag
  // set, so in "hh:mm" the ':' keeps it and "mm" gives minutes. Any other field clears it.
  bool trasHora = false;
  size_t i = 0;
  while (i < p.size()) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(p[i])));
    int n = Repeticion(p, i);
    switch (c) {
      case 'd':
        if (n == 1) r += std::to_string(f.Dia());
        else if (n == 2) r += DosCifras(f.Dia());
        else if (n == 3) r += Left(kDias[f.DiaSemana() - 1], 3);
        else if (n == 4) r += kDias[f.DiaSemana() - 1];
        else if (n >= 5) r += FormatoFecha(f, "dd/mm/yyyy");
        i += static_cast<size_t>(n);
        trasHora = false;
        break;
      case 'm':
        if (trasHora && n <= 2) {
          r += n == 1 ? std::to_string(f.Minuto()) : DosCifras(f.Minuto());
        } else if (n == 1) {
          r += std::to_string(f.Mes());
        } else if (n == 2) {
          r += DosCifras(f.Mes());
        } else if (n == 3) {
          r += Left(kMeses[f.Mes() - 1], 3);
        } else {
          r += kMeses[f.Mes() - 1];
        }
        // At most four m's are used up. "mmmmm" writes the full month name and then the month
        // number for the fifth 'm'.
        i += static_cast<size_t>(std::min(n, 4));
        trasHora = false;
        break;
      case 'y':
        if (n >= 3) r += std::to_string(f.Anio());
        else if (n == 2) r += DosCifras(f.Anio() % 100);
        else r += std::to_string(f.DiaDelAnio());
        i += static_cast<size_t>(n >= 4 ? 4 : n);
        trasHora = false;
        break;
      case 'h':
        r += n == 1 ? std::to_string(f.Hora()) : DosCifras(f.Hora());
        i += static_cast<size_t>(std::min(n, 2));
        trasHora = true;
        break;
      case 'n':
        r += n == 1 ? std::to_string(f.Minuto()) : DosCifras(f.Minuto());
        i += static_cast<size_t>(std::min(n, 2));
        trasHora = false;
        break;
      case 's':
        r += n == 1 ? std::to_string(f.Segundo()) : DosCifras(f.Segundo());
        i += static_cast<size_t>(std::min(n, 2));
        trasHora = false;
        break;
      case 'w':
        if (n == 1) r += std::to_string(f.DiaSemana());
        else r += std::to_string((f.DiaDelAnio() - 1) / 7 + 1);
        i += static_cast<size_t>(std::min(n, 2));
        break;
      case 'q':
        r += std::to_string((f.Mes() - 1) / 3 + 1);
        ++i;
        break;
      // Copies the next character as a literal. A backslash at the end is dropped.
      case '\\':
        if (i + 1 < p.size()) r.push_back(p[i + 1]);
        i += 2;
        break;
      // Quoted text is copied without its quotes. An unclosed quote runs to the end of the
      // pattern.
      case '"': {
        size_t fin = p.find('"', i + 1);
        if (fin == std::string::npos) fin = p.size();
        r += p.substr(i + 1, fin - i - 1);
        i = fin + 1;
        break;
      }
      default:
        r.push_back(p[i]);
        ++i;
        break;
    }
  }
  return r;
}

// ---------------------------------------------------------------- Format de números

namespace {
// Inserts '.' every three digits counted from the right: "1234567" gives "1.234.567". The input
// must be digits only, so callers pass the magnitude.
std::string AgruparMillares(const std::string& entero) {
  std::string r;
  int n = static_cast<int>(entero.size());
  for (int i = 0; i < n; ++i) {
    r.push_back(entero[i]);
    int quedan = n - 1 - i;
    if (quedan > 0 && quedan % 3 == 0) r.push_back('.');
  }
  return r;
}

// "%.*f" de un valor no negativo. Un importe ya redondeado (el double más cercano a c / 10^dec, con
// hasta cuatro decimales y menos de 10^11) sale de las cifras de c sin printf: su error es mucho
// menor que medio último decimal y printf escribiría las mismas.
std::string CifrasFijas(double valor, int decimales) {
  static constexpr double kPotencias[] = {1, 1e1, 1e2, 1e3, 1e4};
  static constexpr long long kDivisores[] = {1, 10, 100, 1000, 10000};
  // Example: 12.5 with 2 decimals gives c 1250, which becomes "12" + "." + "50". The result always
  // uses a '.' point, and FormatoSeccion splits at it.
  if (decimales >= 0 && decimales <= 4 && valor >= 0 && valor < 1e11) {
    const long long c = std::llround(valor * kPotencias[decimales]);
    if (static_cast<double>(c) / kPotencias[decimales] == valor) {
      std::string s = std::to_string(c / kDivisores[decimales]);
      if (decimales > 0) {
        const std::string d = std::to_string(c % kDivisores[decimales]);
        s += '.';
        // Pads the fraction with leading zeros: c % 100 = 5 becomes "05".
        s.append(static_cast<size_t>(decimales) - d.size(), '0');
        s += d;
      }
      return s;
    }
  }
  ConLocaleC locale;
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimales, valor);
  return buf;
}

// Formats one ';' section. A '%' anywhere scales by 100 and stays in the literals. Example
// "#,##0.00" with 1234.5: the integer part "#,##0" groups thousands with at least one digit, and
// the decimal part "00" gives 2 decimals. CifrasFijas gives "1234.50", so the result is
// "1.234,50".
std::string FormatoSeccion(double valor, const std::string& sec) {
  // Partes del patrón: prefijo literal, placeholders enteros, decimales, sufijo literal.
  bool porcentaje = sec.find('%') != std::string::npos;
  if (porcentaje) valor *= 100.0;
  size_t primero = sec.find_first_of("0#");
  // With no 0 or # placeholder, the section is returned as written, quotes included.
  if (primero == std::string::npos) return sec;  // sólo literales
  size_t punto = sec.find('.', primero);
  size_t ultimo = sec.find_last_of("0#");
  std::string parteEntera = sec.substr(primero, (punto == std::string::npos ? ultimo + 1 : punto) - primero);
  std::string parteDecimal;
  if (punto != std::string::npos && punto < ultimo) parteDecimal = sec.substr(punto + 1, ultimo - punto);
  else if (punto != std::string::npos) parteDecimal = "";
  bool millares = parteEntera.find(',') != std::string::npos;
  // Comas al final de la parte entera escalan por mil (no usado, se ignoran).
  int minimoEnteros = 0;
  for (char c : parteEntera)
    if (c == '0') ++minimoEnteros;
  int maxDec = 0, minDec = 0;
  // maxDec counts every decimal placeholder. minDec is the position of the last '0', so "#0" keeps
  // 2 decimals and "0#" keeps at least 1.
  for (char c : parteDecimal) {
    if (c == '0') {
      ++maxDec;
      minDec = maxDec;
    } else if (c == '#') {
      ++maxDec;
    }
  }
  // The magnitude is rounded here. FormatoNumero supplies the sign.
  double redondeado = Round(std::fabs(valor), maxDec);
  std::string s = CifrasFijas(redondeado, maxDec);
  std::string ent = s, dec;
  size_t p = s.find('.');
  if (p != std::string::npos) {
    ent = s.substr(0, p);
    dec = s.substr(p + 1);
  }
  while (static_cast<int>(dec.size()) > minDec && !dec.empty() && dec.back() == '0') dec.pop_back();
  // A lone "0" integer part is cleared and then padded back to the number of '0' placeholders.
  // "#.##" of 0.5 gives ",5", while "0.00" gives "0,50".
  if (ent == "0") ent.clear();
  while (static_cast<int>(ent.size()) < minimoEnteros) ent.insert(ent.begin(), '0');
  if (millares) ent = AgruparMillares(ent);
  std::string cuerpo = ent;
  // The pattern "0." with no decimal placeholders still ends in a comma: 5 gives "5,". With "#"
  // decimals all dropped, no comma is written.
  if (punto != std::string::npos && (!dec.empty() || minDec > 0)) cuerpo += "," + dec;
  else if (punto != std::string::npos && parteDecimal.empty()) cuerpo += ",";
  std::string prefijo = sec.substr(0, primero);
  std::string sufijo = sec.substr(ultimo + 1);
  // Removes quotes from the prefix and suffix and replaces each backslash escape with its
  // character.
  auto limpiar = [](std::string t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '\\' && i + 1 < t.size()) r.push_back(t[++i]);
      else if (t[i] != '"') r.push_back(t[i]);
    }
    return r;
  };
  return limpiar(prefijo) + cuerpo + limpiar(sufijo);
}
}  // namespace

std::string FormatoNumero(double valor, std::string_view patronVista) {
  std::string p(patronVista);
  std::string pl = LCase(p);
  // Named formats map to patterns and "general number" uses NumeroATexto.
  if (p.empty() || pl == "general number") return NumeroATexto(valor);
  if (pl == "fixed") p = "0.00";
  else if (pl == "standard") p = "#,##0.00";
  else if (pl == "percent") p = "0.00%";
  std::vector<std::string> secciones = Split(p, ";");
  // A third section applies only to zero. A second section gets the magnitude of a negative value
  // and adds no sign of its own.
  if (secciones.size() >= 3 && valor == 0.0) return FormatoSeccion(0.0, secciones[2]);
  if (valor < 0 && secciones.size() >= 2) return FormatoSeccion(-valor, secciones[1]);
  std::string r = FormatoSeccion(valor, secciones[0]);
  // Un negativo que redondea a cero sale sin signo.
  if (valor < 0) {
    bool todoCero = true;
    for (char c : r)
      if (c >= '1' && c <= '9') todoCero = false;
    if (!todoCero) r = "-" + r;
  }
  return r;
}

// Named date formats, and any pattern with an unquoted, unescaped d, y, h, n, s, m, q or w, count
// as date patterns.
static bool PatronDeFecha(const std::string& p) {
  std::string pl = LCase(p);
  if (pl == "short date" || pl == "long time" || pl == "short time" || pl == "general date") return true;
  bool enComillas = false;
  for (size_t i = 0; i < pl.size(); ++i) {
    char c = pl[i];
    if (c == '"') enComillas = !enComillas;
    if (enComillas) continue;
    if (c == '\\') {
      ++i;
      continue;
    }
    if (c == 'd' || c == 'y' || c == 'h' || c == 'n' || c == 's' || c == 'm' || c == 'q' || c == 'w') return true;
  }
  return false;
}

// Dispatches on the Variant type. Dates with a numeric pattern format their serial, and numbers
// with a date pattern are taken as serials. Strings are parsed as a date first, then as a Spanish
// number, and text that fails both is returned unchanged. Types not listed raise errTipos.
std::string Format(const Variant& valor, std::string_view patronVista) {
  std::string p(patronVista);
  switch (valor.Tipo()) {
    case VarType::Empty:
      return "";
    case VarType::Date:
      return p.empty() ? FechaATexto(valor.ComoFecha()) : (PatronDeFecha(p) ? FormatoFecha(valor.ComoFecha(), p)
                                                                            : FormatoNumero(valor.ComoFecha().Serial(), p));
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
      if (p.empty()) return valor.ComoTexto();
      if (PatronDeFecha(p)) return FormatoFecha(Fecha(valor.ComoDoble()), p);
      return FormatoNumero(valor.ComoDoble(), p);
    case VarType::String: {
      const std::string& s = valor.TextoCrudo();
      if (p.empty()) return s;
      if (PatronDeFecha(p)) {
        if (auto f = TextoAFecha(s)) return FormatoFecha(*f, p);
        if (auto n = TextoANumeroEs(s)) return FormatoFecha(Fecha(*n), p);
        return s;
      }
      if (auto n = TextoANumeroEs(s)) return FormatoNumero(*n, p);
      return s;
    }
    default:
      Raise(errTipos);
  }
}

// Empty and Boolean count as numeric. Strings are checked with the Spanish parser, so "1.5" is
// numeric (as 15) and "1,5" is too.
bool IsNumeric(const Variant& v) {
  switch (v.Tipo()) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Double:
    case VarType::Boolean:
      return true;
    case VarType::String:
      return TextoANumeroEs(v.TextoCrudo()).has_value();
    default:
      return false;
  }
}

// Only Date values and strings that TextoAFecha accepts count as dates. Numbers never do.
bool IsDate(const Variant& v) {
  if (v.Tipo() == VarType::Date) return true;
  if (v.Tipo() == VarType::String) return TextoAFecha(v.TextoCrudo()).has_value();
  return false;
}

}  // namespace vb
