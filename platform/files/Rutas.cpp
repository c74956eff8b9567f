// Ayudas de rutas sobre std::filesystem con resolución sin distinguir mayúsculas.
#include "files/Rutas.h"

#include <filesystem>
#include <system_error>

#include "vb/Texto.h"

namespace fs = std::filesystem;

namespace rutas {

// Only backslashes change; repeated slashes are kept, so "a\\\\b" becomes "a//b".
std::string Normalizar(std::string_view ruta) {
  std::string r(ruta);
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

static bool EsBarra(char c) { return c == '/' || c == '\\'; }

std::string Unir(std::string_view carpeta, std::string_view nombre) {
  // With an empty folder the name is returned as given, leading slash included; otherwise r is
  // non-empty, so r.back() below is valid.
  if (carpeta.empty()) return Normalizar(nombre);
  std::string r = Normalizar(carpeta);
  std::string n = Normalizar(nombre);
  while (!n.empty() && n.front() == '/') n.erase(0, 1);
  if (r.back() != '/') r.push_back('/');
  return r + n;
}

std::string ConBarraFinal(std::string_view carpeta) {
  std::string r = Normalizar(carpeta);
  // An empty folder yields "/".
  if (r.empty() || r.back() != '/') r.push_back('/');
  return r;
}

std::string SinBarraFinal(std::string_view carpeta) {
  std::string r = Normalizar(carpeta);
  if (!r.empty() && r.back() == '/') r.pop_back();
  return r;
}

std::string Carpeta(std::string_view ruta) {
  std::string r = Normalizar(ruta);
  size_t p = r.rfind('/');
  // "a/b.txt" gives "a/" and "b.txt" gives "".
  return p == std::string::npos ? std::string() : r.substr(0, p + 1);
}

std::string Nombre(std::string_view ruta) {
  std::string r = Normalizar(ruta);
  size_t p = r.rfind('/');
  return p == std::string::npos ? r : r.substr(p + 1);
}

std::string NombreSinExtension(std::string_view ruta) {
  std::string n = Nombre(ruta);
  size_t p = n.rfind('.');
  // A dot at position 0 marks a hidden name, so ".bashrc" has no extension; "a.tar.gz" splits into
  // "a.tar" and "gz".
  return p == std::string::npos || p == 0 ? n : n.substr(0, p);
}

std::string Extension(std::string_view ruta) {
  std::string n = Nombre(ruta);
  size_t p = n.rfind('.');
  return p == std::string::npos || p == 0 ? std::string() : n.substr(p + 1);
}

std::string Resolver(std::string_view rutaVista) {
  std::string ruta = Normalizar(rutaVista);
  std::error_code ec;
  // A path that already exists, or an empty one, is returned without scanning any folder.
  if (ruta.empty() || fs::exists(fs::path(ruta), ec)) return ruta;
  bool absoluta = ruta.front() == '/';
  // The size check keeps the root "/" from counting as a trailing slash.
  bool barraFinal = ruta.size() > 1 && ruta.back() == '/';
  std::vector<std::string> partes;
  for (auto& p : vb::Split(ruta, "/"))
    if (!p.empty()) partes.push_back(p);
  fs::path actual = absoluta ? fs::path("/") : fs::path(".");
  std::string resultado = absoluta ? "/" : "";
  bool perdido = false;
  for (size_t i = 0; i < partes.size(); ++i) {
    std::string parte = partes[i];
    // Once a component is not found, the later ones cannot exist under it, so they are appended
    // unchanged without searching.
    if (!perdido && !fs::exists(actual / parte, ec) && fs::is_directory(actual, ec)) {
      std::string buscada = vb::Plegar(parte);
      bool hallada = false;
      // The error_code overloads stop the scan quietly on a read error instead of throwing.
      for (auto it = fs::directory_iterator(actual, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string nombre = it->path().filename().string();
        // If several entries fold to the same text, the first one the iterator yields wins.
        if (vb::Plegar(nombre) == buscada) {
          parte = nombre;
          hallada = true;
          break;
        }
      }
      if (!hallada) perdido = true;
    }
    actual /= parte;
    resultado += parte;
    if (i + 1 < partes.size()) resultado += "/";
  }
  // Empty components were dropped, so "a//b" comes back as "a/b".
  if (barraFinal) resultado += "/";
  return resultado;
}

bool Existe(std::string_view ruta) {
  std::error_code ec;
  return fs::exists(fs::path(Resolver(ruta)), ec);
}

bool EsFichero(std::string_view ruta) {
  std::error_code ec;
  return fs::is_regular_file(fs::path(Resolver(ruta)), ec);
}

bool EsCarpeta(std::string_view ruta) {
  std::error_code ec;
  return fs::is_directory(fs::path(Resolver(ruta)), ec);
}

bool EsNombreSeguro(std::string_view nombre) {
  if (nombre.empty() || nombre == "." || nombre == "..") return false;
  for (char c : nombre)
    if (EsBarra(c) || c == '\0') return false;
  // Any "..", even inside a name such as "a..b", is rejected.
  return nombre.find("..") == std::string_view::npos;
}

}  // namespace rutas
