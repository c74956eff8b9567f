// La fábrica de clase que entrega DllGetClassObject, las firmas de las cuatro exportaciones de un
// servidor y los servicios del anfitrión que el programa presta a la librería.
//
// La librería es un binario aparte con sus propias copias de las capas de plataforma: la hora,
// la interfaz de usuario y la instalación del programa le llegan así:
// - la instalación, por la variable VELMORIX_HOME, que el cliente fija antes de cada llamada;
// - el puerto de interfaz y el reloj, por ConectarAnfitrion, como objetos que reenvían cada
//   llamada a los del programa (una caja de la librería sale en la ventana del programa y una
//   prueba con reloj falso también gobierna la hora de la librería).
#pragma once
#include <memory>

#include "com/Identidad.h"

namespace ui {
class UiPort;
}
namespace vb {
class Dispatch;
class Reloj;
}  // namespace vb

namespace com {

struct ServiciosAnfitrion {
  std::shared_ptr<ui::UiPort> ui;
  std::shared_ptr<vb::Reloj> reloj;
  const void* origen = nullptr;  // marca del binario que los presta (para no reenviarse a sí mismo)
};

// Identidad de la interfaz de la fábrica (la única que entrega DllGetClassObject).
inline constexpr Guid IID_FabricaClase{
    {0x33, 0x37, 0xCF, 0xF3, 0x6A, 0x70, 0x41, 0x90, 0x89, 0x58, 0x39, 0xCF, 0x90, 0x8B, 0x19, 0x66}};

// Una fábrica por clase creable; vive lo que la librería, que es su dueña.
class FabricaClase {
public:
  virtual std::shared_ptr<vb::Dispatch> CrearInstancia() = 0;
  // Bloqueo del servidor: mientras haya bloqueos, DllCanUnloadNow responde que no.
  virtual void LockServer(bool bloquear) = 0;
  virtual void ConectarAnfitrion(const ServiciosAnfitrion& servicios) = 0;

protected:
  ~FabricaClase() = default;
};

// Firmas de las exportaciones (extern "C").
using FnDllRegisterServer = Resultado (*)();
using FnDllUnregisterServer = Resultado (*)();
using FnDllGetClassObject = Resultado (*)(const Guid* clsid, const Guid* iid, void** fabrica);
using FnDllCanUnloadNow = Resultado (*)();

}  // namespace com
