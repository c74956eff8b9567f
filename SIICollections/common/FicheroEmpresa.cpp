// Reglas de la parte de texto del fichero de empresa y constructor de ficheros de empresa.
#include "common/FicheroEmpresa.h"

#include <optional>

#include "shared/CrearDirectorio.h"
#include "files/FicheroAtomico.h"
#include "files/Rutas.h"
#include "vb/Cp1252.h"
#include "vb/Texto.h"

namespace {

const std::string_view kCrLf = "\r\n";

std::vector<std::string_view> PartirLineas(std::string_view texto) {
  std::vector<std::string_view> lineas;
  size_t inicio = 0;
  for (;;) {
    size_t p = texto.find(kCrLf, inicio);
    if (p == std::string_view::npos) {
      lineas.push_back(texto.substr(inicio));
      return lineas;
    }
    lineas.push_back(texto.substr(inicio, p - inicio));
    inicio = p + kCrLf.size();
  }
}

std::string_view QuitarBlancos(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Clave de una línea: lo que hay antes del primer "=", sin blancos delante; nada si no hay "=".
std::optional<std::string_view> ClaveDeLinea(std::string_view linea) {
  while (!linea.empty() && linea.front() == ' ') linea.remove_prefix(1);
  size_t p = linea.find('=');
  if (p == std::string_view::npos) return std::nullopt;
  return linea.substr(0, p);
}

bool EsLineaDeClave(std::string_view linea, std::string_view claveMayusculas) {
  auto clave = ClaveDeLinea(linea);
  return clave && clave->size() == claveMayusculas.size() && MayusculasAnsi(*clave) == claveMayusculas;
}

}  // namespace

std::string MayusculasAnsi(std::string_view bytes) {
  std::string r(bytes);
  for (char& c : r) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') {
      c = static_cast<char>(b - 32);
    } else if (b >= 0x80) {
      int codigo = vb::CodigoCp1252(vb::MayusculaDe(vb::CaracterCp1252(b)));
      if (codigo >= 0) c = static_cast<char>(codigo);
    }
  }
  return r;
}

std::string BuscarEntradaEmpresa(std::string_view textoParte, std::string_view claveAnsi) {
  const std::string clave = MayusculasAnsi(claveAnsi);
  auto lineas = PartirLineas(textoParte);
  for (size_t i = 0; i < lineas.size(); ++i) {
    if (!EsLineaDeClave(lineas[i], clave)) continue;
    // La última pieza no acaba en CR LF: su valor no cuenta.
    if (i + 1 == lineas.size()) return {};
    std::string_view linea = lineas[i];
    return std::string(linea.substr(linea.find('=') + 1));
  }
  return {};
}

std::string PonerEntradaEmpresa(std::string bytes, std::string_view claveAnsi, std::string_view valorAnsi) {
  // 1. Un fichero sin parte de texto se completa con blancos hasta el byte 1025.
  if (bytes.size() < kCabeceraEmpresa + 1) bytes.resize(kCabeceraEmpresa + 1, ' ');
  const std::string clave = MayusculasAnsi(claveAnsi);
  const std::string_view textoViejo = std::string_view(bytes).substr(kCabeceraEmpresa);

  // 2. Sustituye la primera línea de la clave entera, o añade la entrada al final.
  auto vistas = PartirLineas(textoViejo);
  std::vector<std::string> lineas(vistas.begin(), vistas.end());
  std::string nueva = clave + "=" + std::string(valorAnsi);
  bool puesta = false;
  for (auto& linea : lineas) {
    if (EsLineaDeClave(linea, clave)) {
      linea = nueva;
      puesta = true;
      break;
    }
  }
  if (!puesta) lineas.push_back(nueva);

  // 3. Rehace el texto: sólo líneas con "=" y valor, la primera de cada clave entera (no basta
  //    con que la clave aparezca dentro de otra línea: "NIF=" no se pierde tras "ANIF=").
  std::string texto;
  std::vector<std::string> vistasClaves;
  for (const auto& linea : lineas) {
    size_t p = linea.find('=');
    if (p == std::string::npos || p + 1 == linea.size()) continue;
    std::string claveLinea(*ClaveDeLinea(linea));
    bool repetida = false;
    for (const auto& k : vistasClaves) repetida = repetida || k == claveLinea;
    if (repetida) continue;
    vistasClaves.push_back(claveLinea);
    texto += QuitarBlancos(linea);
    texto += kCrLf;
  }
  // 4. Carácter 26 y NUL hasta la longitud anterior: el fichero nunca encoge.
  texto += kFinTextoEmpresa;
  if (texto.size() < textoViejo.size()) texto.resize(textoViejo.size(), '\0');
  bytes.resize(kCabeceraEmpresa);
  return bytes + texto;
}

FicheroEmpresa::FicheroEmpresa() : cabecera_(kCabeceraEmpresa, ' ') {}

FicheroEmpresa& FicheroEmpresa::Campo(int posicion, int largo, std::string_view texto) {
  std::string bytes = vb::Utf8ACp1252(std::string(texto));
  bytes.resize(static_cast<size_t>(largo), ' ');
  cabecera_.replace(static_cast<size_t>(posicion - 1), static_cast<size_t>(largo), bytes);
  return *this;
}

FicheroEmpresa& FicheroEmpresa::Ejercicio(int anio) {
  int dos = ((anio % 100) + 100) % 100;
  std::string t = std::to_string(dos);
  if (t.size() < 2) t = "0" + t;
  return Campo(92, 2, t);
}

FicheroEmpresa& FicheroEmpresa::ClaveCifrada(std::string_view bytes) {
  std::string b(bytes);
  b.resize(4, ' ');
  cabecera_.replace(95, 4, b);
  return *this;
}

FicheroEmpresa& FicheroEmpresa::Entrada(std::string_view clave, std::string_view valor) {
  return Linea(std::string(clave) + "=" + std::string(valor));
}

FicheroEmpresa& FicheroEmpresa::Linea(std::string_view linea) {
  lineas_.push_back(vb::Utf8ACp1252(std::string(linea)));
  return *this;
}

std::string FicheroEmpresa::Bytes() const {
  std::string r = cabecera_;
  for (const auto& l : lineas_) {
    r += l;
    r += kCrLf;
  }
  r += kFinTextoEmpresa;
  return r;
}

void FicheroEmpresa::Escribir(const std::string& ruta) const {
  std::string carpeta = rutas::Carpeta(ruta);
  if (!carpeta.empty()) CrearDirectorio(carpeta);
  rutas::FicheroAtomico f(ruta);
  f.Escribir(Bytes());
  f.Confirmar();
}
