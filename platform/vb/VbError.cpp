// Errores del tiempo de ejecución, el objeto Err y el ejecutor de pasos numerados.
#include "vb/VbError.h"

#include <map>

namespace vb {

// Returns the fixed Spanish text for a known runtime error number, or the generic
// application-defined text for any other number, so the result is never empty.
std::string DescripcionError(long numero) {
  static const std::map<long, std::string> textos = {
      {3, "Return sin GoSub"},
      {5, "Llamada a procedimiento o argumento no válidos"},
      {6, "Desbordamiento"},
      {7, "Memoria insuficiente"},
      {9, "El subíndice está fuera del intervalo"},
      {11, "División por cero"},
      {13, "No coinciden los tipos"},
      {52, "Nombre o número de archivo incorrecto"},
      {53, "No se ha encontrado el archivo"},
      {55, "El archivo ya está abierto"},
      {57, "Error de E/S de dispositivo"},
      {58, "El archivo ya existe"},
      {61, "Disco lleno"},
      {62, "La entrada sobrepasa el final del archivo"},
      {70, "Permiso denegado"},
      {75, "Error de acceso a la ruta o el archivo"},
      {76, "No se ha encontrado la ruta de acceso"},
      {91, "Variable de objeto o bloque With no establecido"},
      {424, "Se requiere un objeto"},
      {429, "El componente ActiveX no puede crear el objeto"},
      {438, "El objeto no acepta esta propiedad o método"},
      {457, "Esta clave ya está asociada a un elemento de esta colección"},
  };
  auto it = textos.find(numero);
  if (it != textos.end()) return it->second;
  return "Error definido por la aplicación o el objeto";
}

// An empty description is replaced by the text of its number; a non-empty one is kept exactly as
// given.
static std::string CompletarDescripcion(long numero, std::string descripcion) {
  if (descripcion.empty()) return DescripcionError(numero);
  return descripcion;
}

// The function-local static holds the process-wide default source; it starts with the built-in
// name and EstablecerOrigenPorDefecto overwrites it.
static std::string& OrigenPorDefecto() {
  static std::string origen = "VelmorixSII";
  return origen;
}

void EstablecerOrigenPorDefecto(std::string origen) { OrigenPorDefecto() = std::move(origen); }

// The base is built from a copy of descripcion before descripcion_ moves it, which works because
// bases are initialized before members; an empty origen takes whatever default is current at
// construction time.
VbError::VbError(long numero, std::string descripcion, std::string origen)
    : std::runtime_error(CompletarDescripcion(numero, descripcion)),
      numero_(numero),
      descripcion_(CompletarDescripcion(numero, std::move(descripcion))),
      origen_(origen.empty() ? OrigenPorDefecto() : std::move(origen)) {}

void Raise(long numero, std::string descripcion, std::string origen) {
  throw VbError(numero, std::move(descripcion), std::move(origen));
}

void ErrObjeto::Desde(const VbError& e) {
  Number = e.Numero();
  Description = e.Descripcion();
  Source = e.Origen();
}

ErrObjeto& Err() {
  // Being thread_local, each thread has its own error object, so steps failing on different
  // threads do not overwrite each other's Err.
  thread_local ErrObjeto err;
  return err;
}

// Only VbError and std::exception are caught; anything else the step throws propagates to the
// caller with Err, UltimoFallo and the handler untouched.
bool PasoAPaso::operator()(int linea, const std::function<void()>& paso) {
  try {
    paso();
    return true;
  } catch (const VbError& e) {
    Err().Desde(e);
  } catch (const std::exception& e) {
    // A foreign exception becomes error 5 whose description is its what() text.
    Err().Desde(VbError(errLlamadaNoValida, e.what()));
  }
  // UltimoFallo is recorded before the handler runs, so the handler can already read it; without a
  // handler the failure is only recorded and false returned.
  ultimoFallo_ = linea;
  if (manejador_) manejador_(linea);
  return false;
}

}  // namespace vb
