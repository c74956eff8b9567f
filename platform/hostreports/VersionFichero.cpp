// Marca de versión incrustada en los programas y su búsqueda en un fichero.
#include "hostreports/VersionFichero.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "files/Rutas.h"
#include "vb/Texto.h"

// La marca que se incrusta en todo programa que enlace esta parte (lo hacen los que consultan
// versiones). "used" impide que el compilador la quite aunque nadie la lea.
extern "C" {
extern const char vxsii_marca_version_fichero[];
[[gnu::used]] const char vxsii_marca_version_fichero[] = "VxSII.VersionFichero=" VXSII_VERSION;
}

namespace versiones {

namespace {

constexpr size_t kLargoMaximoVersion = 32;

// El prefijo se arma en tiempo de ejecución para que esta búsqueda no se encuentre a sí misma
// con una versión vacía (de todos modos se descartan las marcas sin versión válida).
std::string Prefijo() { return std::string("VxSII.Version") + "Fichero="; }

// Una versión válida: cifras y puntos, empieza por cifra, termina en el carácter nulo.
bool LeerVersion(const char* p, size_t disponible, std::string& version) {
  size_t i = 0;
  while (i < disponible && i <= kLargoMaximoVersion && ((p[i] >= '0' && p[i] <= '9') || p[i] == '.')) ++i;
  if (i == 0 || i > kLargoMaximoVersion || i >= disponible || p[i] != '\0' || p[0] == '.') return false;
  version.assign(p, i);
  return true;
}

}  // namespace

const char* VersionPropia() { return vxsii_marca_version_fichero + std::strlen("VxSII.VersionFichero="); }

std::string VersionDeFichero(const std::string& rutaPedida) {
  std::string ruta = rutas::Resolver(rutaPedida);
  if (!rutas::EsFichero(ruta) && vb::IgualesSinMayusculas(vb::Right(ruta, 4), ".exe")) {
    std::string sinExe = rutas::Resolver(vb::Left(ruta, vb::Len(ruta) - 4));
    if (rutas::EsFichero(sinExe)) ruta = sinExe;
  }
  if (!rutas::EsFichero(ruta)) return {};
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return {};

  const std::string prefijo = Prefijo();
  const size_t solape = prefijo.size() + kLargoMaximoVersion + 1;
  std::vector<char> bloque;
  std::vector<char> leido(1 << 20);
  // Se lee por bloques conservando el final del anterior, por si la marca queda partida.
  while (true) {
    f.read(leido.data(), static_cast<std::streamsize>(leido.size()));
    std::streamsize n = f.gcount();
    bool fin = n <= 0 || !f;
    bloque.insert(bloque.end(), leido.begin(), leido.begin() + std::max<std::streamsize>(n, 0));
    auto it = bloque.begin();
    while (true) {
      it = std::search(it, bloque.end(), prefijo.begin(), prefijo.end());
      if (it == bloque.end()) break;
      size_t desde = static_cast<size_t>(it - bloque.begin()) + prefijo.size();
      std::string version;
      if (LeerVersion(bloque.data() + desde, bloque.size() - desde, version)) return version;
      // Marca partida al final del bloque: se vuelve a mirar con el bloque siguiente.
      if (!fin && bloque.size() - desde <= kLargoMaximoVersion) break;
      ++it;
    }
    if (fin) return {};
    if (bloque.size() > solape) bloque.erase(bloque.begin(), bloque.end() - static_cast<std::ptrdiff_t>(solape));
  }
}

}  // namespace versiones
