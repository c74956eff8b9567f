// Objeto accesible por nombre (el IDispatch del original): las clases públicas de la librería y
// los registros del programa que la librería lee por nombre derivan de aquí. Cada clase publica
// una tabla de miembros (propiedades, métodos y eventos en el orden de su interfaz) que se busca
// sin distinguir mayúsculas; un nombre que falta da el error 438.
// Entre el programa y la librería sólo se usa esta interfaz (llamadas virtuales por nombre): cada
// binario resuelve los nombres de sus propios objetos.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "com/Evento.h"
#include "vb/Variant.h"

namespace vb {

class Dispatch;

enum class TipoMiembro { Propiedad, Metodo, Evento };

struct Miembro {
  std::string nombre;  // tal como se publica
  TipoMiembro tipo = TipoMiembro::Propiedad;
  std::function<Variant(Dispatch&)> leer;                  // vacío: propiedad de sólo escritura
  std::function<void(Dispatch&, const Variant&)> escribir;  // vacío: propiedad de sólo lectura
  std::function<Variant(Dispatch&, Argumentos&)> llamar;    // métodos
  int minimoArgumentos = 0;                                // los demás son opcionales
  int maximoArgumentos = 0;
  std::function<Evento&(Dispatch&)> evento;                // eventos
};

// La descripción de una clase: su librería ("VxSIIGCol", "VelmorixSII"), su nombre y sus
// miembros en el orden de la interfaz.
class ClaseInfo {
public:
  ClaseInfo(std::string biblioteca, std::string nombre, std::vector<Miembro> miembros);
  const std::string& Biblioteca() const { return biblioteca_; }
  const std::string& Nombre() const { return nombre_; }
  std::string NombreProgramatico() const { return biblioteca_ + "." + nombre_; }
  const std::vector<Miembro>& Miembros() const { return miembros_; }
  // Sin distinguir mayúsculas (mayúsculas españolas); nullptr si no existe.
  const Miembro* Buscar(std::string_view nombre) const;

private:
  std::string biblioteca_;
  std::string nombre_;
  std::vector<Miembro> miembros_;
  std::unordered_map<std::string, size_t> indice_;  // nombre plegado -> posición
};

class Dispatch {
public:
  Dispatch() = default;
  Dispatch(const Dispatch&) = default;
  Dispatch& operator=(const Dispatch&) = default;
  virtual ~Dispatch();

  virtual const ClaseInfo& Clase() const = 0;

  // Lectura de una propiedad (o llamada a un método sin argumentos obligatorios, como hace el
  // original con "x = obj.Metodo").
  virtual Variant Leer(std::string_view nombre);
  // Asignación de una propiedad (Let y Set).
  virtual void Escribir(std::string_view nombre, const Variant& valor);
  // Llamada a un método; los argumentos van por referencia y los que faltan al final son los
  // opcionales omitidos. 449 si falta uno obligatorio, 450 si sobran.
  virtual Variant Llamar(std::string_view nombre, Argumentos& argumentos);
  // Conexión a un evento por su nombre.
  virtual Suscripcion Conectar(std::string_view evento, ManejadorEvento manejador);

  // Atajo para llamar con argumentos por valor.
  Variant Invocar(std::string_view nombre, Argumentos argumentos = {}) { return Llamar(nombre, argumentos); }

private:
  [[noreturn]] void MiembroInexistente(std::string_view nombre) const;
};

// El argumento i (desde 0) o vacío si se omitió: un vacío se convierte en el valor cero de su
// tipo (texto vacío, 0, False), que es lo que recibe un opcional omitido.
const Variant& Argumento(const Argumentos& argumentos, size_t i);

// El objeto de un valor si es de la clase T de este mismo binario (se compara la descripción de
// la clase, no el tipo C++); nullptr si no lo es o si es Nothing.
template <class T>
std::shared_ptr<T> ObjetoDeClase(const std::shared_ptr<Dispatch>& objeto) {
  if (objeto && &objeto->Clase() == &T::Info()) return std::static_pointer_cast<T>(objeto);
  return nullptr;
}

}  // namespace vb
