// Carga de librerías servidoras y llamadas a sus exportaciones.
#include "com/LibreriaCargada.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <memory>

#include "com/ServiciosAnfitrion.h"

namespace com {

namespace {
// Libraries loaded so far, keyed by canonical path; entries are never erased, so a pointer
// returned by Cargar stays valid until the process ends.
std::map<std::string, std::unique_ptr<LibreriaCargada>>& Cargadas() {
  static std::map<std::string, std::unique_ptr<LibreriaCargada>> m;
  return m;
}
}  // namespace

LibreriaCargada* LibreriaCargada::Cargar(const std::string& ruta, std::string* error) {
  // Una librería se conoce por su fichero real: dos enlaces al mismo fichero son la misma.
  std::error_code ec;
  // Key fallback: canonical needs the file to exist; otherwise an absolute, lexically normalised
  // path ("lib/../lib/x.so" becomes "<cwd>/lib/x.so"); and if even that fails, the path as given.
  std::string clave = std::filesystem::canonical(ruta, ec).string();
  if (ec) clave = std::filesystem::absolute(ruta, ec).lexically_normal().string();
  if (ec) clave = ruta;
  auto& cargadas = Cargadas();
  // A second Cargar of the same file returns the existing object without calling dlopen again.
  if (auto it = cargadas.find(clave); it != cargadas.end()) return it->second.get();
  // Published before dlopen, since loading the library already runs its initialisers.
  PublicarInstalacion();
  // RTLD_LOCAL: los símbolos de la librería no se mezclan con los del programa.
  void* h = dlopen(clave.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    if (error) {
      const char* e = dlerror();
      *error = e ? e : "no se pudo cargar " + clave;
    }
    return nullptr;
  }
  // The constructor is private, hence new; the map takes ownership.
  auto* l = new LibreriaCargada(clave, h);
  cargadas.emplace(clave, std::unique_ptr<LibreriaCargada>(l));
  return l;
}

void* LibreriaCargada::Simbolo(const char* nombre) const { return dlsym(manejador_, nombre); }

Resultado LibreriaCargada::DllRegisterServer() {
  auto f = reinterpret_cast<FnDllRegisterServer>(Simbolo("DllRegisterServer"));
  if (!f) return E_FAIL;
  PublicarInstalacion();
  return f();
}

Resultado LibreriaCargada::DllUnregisterServer() {
  auto f = reinterpret_cast<FnDllUnregisterServer>(Simbolo("DllUnregisterServer"));
  if (!f) return E_FAIL;
  PublicarInstalacion();
  return f();
}

Resultado LibreriaCargada::DllCanUnloadNow() {
  auto f = reinterpret_cast<FnDllCanUnloadNow>(Simbolo("DllCanUnloadNow"));
  return f ? f() : E_FAIL;
}

// Asks only for IID_FabricaClase; a failing code or a null pointer yields nullptr, with the code
// still written to resultado. On success the program's forwarding services are handed to the
// factory before it is returned.
FabricaClase* LibreriaCargada::DllGetClassObject(const Guid& clsid, Resultado* resultado) {
  auto f = reinterpret_cast<FnDllGetClassObject>(Simbolo("DllGetClassObject"));
  void* p = nullptr;
  Resultado r = f ? f(&clsid, &IID_FabricaClase, &p) : E_FAIL;
  if (resultado) *resultado = r;
  if (r != S_OK || !p) return nullptr;
  auto* fabrica = static_cast<FabricaClase*>(p);
  PublicarInstalacion();
  fabrica->ConectarAnfitrion(ServiciosDelProceso());
  return fabrica;
}

}  // namespace com
