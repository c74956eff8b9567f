// Lado del cliente: una librería servidora cargada en el proceso (dlopen) y sus cuatro
// exportaciones. Una librería cargada no se descarga: vive hasta el final del proceso, como en el
// original, y su estado de proceso con ella.
#pragma once
#include <string>

#include "com/FabricaClase.h"

namespace com {

class LibreriaCargada {
public:
  // Carga la librería (una sola vez por ruta); nullptr si no se puede, con el motivo en "error".
  static LibreriaCargada* Cargar(const std::string& ruta, std::string* error = nullptr);

  const std::string& Ruta() const { return ruta_; }
  // Las exportaciones; E_FAIL si la librería no tiene la que se pide.
  Resultado DllRegisterServer();
  Resultado DllUnregisterServer();
  Resultado DllCanUnloadNow();
  // La fábrica de la clase (con los servicios del programa ya conectados), o nullptr con el código.
  FabricaClase* DllGetClassObject(const Guid& clsid, Resultado* resultado = nullptr);

private:
  LibreriaCargada(std::string ruta, void* manejador) : ruta_(std::move(ruta)), manejador_(manejador) {}
  void* Simbolo(const char* nombre) const;
  std::string ruta_;
  void* manejador_;  // de dlopen; nunca se cierra
};

}  // namespace com
