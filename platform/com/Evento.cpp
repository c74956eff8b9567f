// Listas de observadores de los eventos.
#include "com/Evento.h"

namespace vb {

Suscripcion& Suscripcion::operator=(Suscripcion&& o) noexcept {
  if (this != &o) {
    Cancelar();
    quitar_ = std::exchange(o.quitar_, nullptr);
  }
  return *this;
}

void Suscripcion::Cancelar() {
  if (auto q = std::exchange(quitar_, nullptr)) q();
}

Suscripcion Evento::Conectar(ManejadorEvento manejador) {
  int id = lista_->siguiente++;
  lista_->manejadores.emplace_back(id, std::make_shared<ManejadorEvento>(std::move(manejador)));
  std::weak_ptr<Lista> debil = lista_;
  return Suscripcion([debil, id] {
    if (auto l = debil.lock())
      std::erase_if(l->manejadores, [id](const auto& par) { return par.first == id; });
  });
}

void Evento::Lanzar(Argumentos& argumentos) const {
  // Se recorre una copia de los identificadores: un observador puede conectar o desconectar.
  std::vector<int> ids;
  for (const auto& par : lista_->manejadores) ids.push_back(par.first);
  for (int id : ids) {
    std::shared_ptr<ManejadorEvento> m;
    for (const auto& par : lista_->manejadores)
      if (par.first == id) m = par.second;
    if (m && *m) (*m)(argumentos);
  }
}

}  // namespace vb
