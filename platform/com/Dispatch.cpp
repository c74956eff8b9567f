// Resolución por nombre de los miembros de un objeto.
#include "com/Dispatch.h"

#include <stdexcept>

#include "vb/Texto.h"
#include "vb/VbError.h"

namespace vb {

// Indexes each member by its folded name. A second member whose name folds to the same key throws
// logic_error when the table is built, so names that differ only in case also collide.
ClaseInfo::ClaseInfo(std::string biblioteca, std::string nombre, std::vector<Miembro> miembros)
    : biblioteca_(std::move(biblioteca)), nombre_(std::move(nombre)), miembros_(std::move(miembros)) {
  for (size_t i = 0; i < miembros_.size(); ++i) {
    // Un nombre repetido en una tabla es un fallo de programación: se ve al crear la tabla.
    if (!indice_.emplace(Plegar(miembros_[i].nombre), i).second)
      throw std::logic_error("miembro repetido en " + nombre_ + ": " + miembros_[i].nombre);
  }
}

// The caller's name is trimmed and folded the same way as the index keys, so "Codigo" and "CODIGO"
// find the same member.
const Miembro* ClaseInfo::Buscar(std::string_view nombre) const {
  auto it = indice_.find(Plegar(Trim(nombre)));
  return it == indice_.end() ? nullptr : &miembros_[it->second];
}

Dispatch::~Dispatch() = default;

void Dispatch::MiembroInexistente(std::string_view nombre) const {
  const ClaseInfo& c = Clase();
  Raise(errMiembroInexistente, DescripcionError(errMiembroInexistente) + " (" + c.Nombre() + "." + std::string(nombre) + ")",
        c.Biblioteca());
}

// A property needs a getter. A method is accepted only if it has no mandatory arguments, and it is
// then called with an empty list. Events, write-only properties and methods needing arguments all
// end in the missing-member error; MiembroInexistente never returns, so a null m is never
// dereferenced.
Variant Dispatch::Leer(std::string_view nombre) {
  const Miembro* m = Clase().Buscar(nombre);
  if (!m) MiembroInexistente(nombre);
  if (m->tipo == TipoMiembro::Propiedad && m->leer) return m->leer(*this);
  if (m->tipo == TipoMiembro::Metodo && m->minimoArgumentos == 0) {
    Argumentos ninguno;
    return m->llamar(*this, ninguno);
  }
  MiembroInexistente(nombre);
}

void Dispatch::Escribir(std::string_view nombre, const Variant& valor) {
  const Miembro* m = Clase().Buscar(nombre);
  if (!m || m->tipo != TipoMiembro::Propiedad || !m->escribir) MiembroInexistente(nombre);
  m->escribir(*this, valor);
}

// A property is read only when no arguments are passed; otherwise the member must be a method and
// the argument count is checked against its range. For minimum 1 and maximum 2, zero arguments
// raise 449 and three raise 450.
Variant Dispatch::Llamar(std::string_view nombre, Argumentos& argumentos) {
  const Miembro* m = Clase().Buscar(nombre);
  if (!m) MiembroInexistente(nombre);
  if (m->tipo == TipoMiembro::Propiedad && argumentos.empty() && m->leer) return m->leer(*this);
  if (m->tipo != TipoMiembro::Metodo) MiembroInexistente(nombre);
  const std::string origen = Clase().Biblioteca();
  if (static_cast<int>(argumentos.size()) < m->minimoArgumentos) Raise(449, "El argumento no es opcional", origen);
  if (static_cast<int>(argumentos.size()) > m->maximoArgumentos)
    Raise(450, "Número de argumentos incorrecto o asignación de propiedad no válida", origen);
  return m->llamar(*this, argumentos);
}

Suscripcion Dispatch::Conectar(std::string_view evento, ManejadorEvento manejador) {
  const Miembro* m = Clase().Buscar(evento);
  if (!m || m->tipo != TipoMiembro::Evento) MiembroInexistente(evento);
  return m->evento(*this).Conectar(std::move(manejador));
}

// An out-of-range index returns a reference to one static empty Variant, which stays valid after
// the call.
const Variant& Argumento(const Argumentos& argumentos, size_t i) {
  static const Variant vacio;
  return i < argumentos.size() ? argumentos[i] : vacio;
}

}  // namespace vb
