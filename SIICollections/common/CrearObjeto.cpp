// CreateObject: registro de clases, carga de la librería y fábrica.
#include "common/CrearObjeto.h"

#include "com/LibreriaCargada.h"
#include "com/RegistroClases.h"
#include "files/Rutas.h"
#include "vb/VbError.h"

namespace {
// Every failure raises error 429 with its usual description plus the name and the reason. It never
// returns, so callers need no else branch.
[[noreturn]] void NoSePuedeCrear(const std::string& nombre, const std::string& motivo) {
  vb::Raise(429, vb::DescripcionError(429) + " (" + nombre + ": " + motivo + ")");
}
}  // namespace

// The steps run in a fixed order: registry lookup, the creatable check, loading the library from
// its resolved path, the factory by clsid, then the instance. The first step that fails raises, so
// the result is never null.
std::shared_ptr<vb::Dispatch> CrearObjeto(const std::string& nombreProgramatico) {
  auto clase = com::BuscarClase(nombreProgramatico);
  if (!clase) NoSePuedeCrear(nombreProgramatico, "clase no registrada");
  if (!clase->creable) NoSePuedeCrear(nombreProgramatico, "la clase no se puede crear desde fuera");
  std::string error;
  com::LibreriaCargada* libreria = com::LibreriaCargada::Cargar(rutas::Resolver(clase->libreria), &error);
  if (!libreria) NoSePuedeCrear(nombreProgramatico, error);
  com::Resultado r = com::S_OK;
  com::FabricaClase* fabrica = libreria->DllGetClassObject(clase->clsid, &r);
  // r holds the result code DllGetClassObject reported, shown as a number.
  if (!fabrica) NoSePuedeCrear(nombreProgramatico, "sin fábrica de clase (" + std::to_string(r) + ")");
  auto objeto = fabrica->CrearInstancia();
  if (!objeto) NoSePuedeCrear(nombreProgramatico, "la fábrica no dio el objeto");
  return objeto;
}
