// Eventos de los objetos por nombre (como Progress de SiiConsultas): listas de observadores a las
// que se conecta quien los quiera oír. Los argumentos viajan como en una llamada por nombre.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "vb/Variant.h"

namespace vb {

// Argumentos de una llamada o de un evento, por referencia como en el original.
using Argumentos = std::vector<Variant>;
using ManejadorEvento = std::function<void(Argumentos&)>;

// Conexión a un evento: se desconecta al destruirse o con Cancelar. Puede sobrevivir al objeto
// que lanza el evento.
class Suscripcion {
public:
  Suscripcion() = default;
  explicit Suscripcion(std::function<void()> quitar) : quitar_(std::move(quitar)) {}
  Suscripcion(Suscripcion&& o) noexcept : quitar_(std::exchange(o.quitar_, nullptr)) {}
  Suscripcion& operator=(Suscripcion&& o) noexcept;
  Suscripcion(const Suscripcion&) = delete;
  Suscripcion& operator=(const Suscripcion&) = delete;
  ~Suscripcion() { Cancelar(); }
  void Cancelar();
  bool Activa() const { return static_cast<bool>(quitar_); }

private:
  std::function<void()> quitar_;
};

class Evento {
public:
  Evento() = default;
  // Una copia del objeto empieza sin observadores.
  Evento(const Evento&) : Evento() {}
  Evento& operator=(const Evento&) { return *this; }

  Suscripcion Conectar(ManejadorEvento manejador);
  // Llama a los observadores en el orden en que se conectaron; uno que se desconecta durante el
  // lanzamiento ya no recibe las llamadas siguientes.
  void Lanzar(Argumentos& argumentos) const;
  size_t Observadores() const { return lista_->manejadores.size(); }

private:
  struct Lista {
    int siguiente = 1;
    std::vector<std::pair<int, std::shared_ptr<ManejadorEvento>>> manejadores;
  };
  std::shared_ptr<Lista> lista_ = std::make_shared<Lista>();
};

}  // namespace vb
