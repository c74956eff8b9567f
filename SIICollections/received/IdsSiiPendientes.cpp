// ID SII de una lectura de recibidas: anotados por factura mientras se recorre el libro y
// escritos al acabar, por número de registro, en una sola transacción.
#include "received/IdsSiiPendientes.h"

#include "hosttable/HostTable.h"

namespace recibidas {

std::string IdsSiiPendientes::IdDe(const std::string& clave) const {
  const auto it = porClave_.find(clave);
  return it == porClave_.end() ? std::string() : facturas_[it->second].id;
}

void IdsSiiPendientes::Anotar(const libroiva::IdentidadFactura& factura, const std::string& id, int32_t fila,
                              std::vector<int64_t> registros) {
  const std::string clave = factura.Clave();
  const auto it = porClave_.find(clave);
  if (it != porClave_.end()) {
    // La factura vuelve (su fila falló y otra línea suya la rehace): el mismo ID, la fila nueva.
    Factura& f = facturas_[it->second];
    f.fila = fila;
    if (f.id == id) return;
    f.id = id;
    f.registros = std::move(registros);
    return;
  }
  porClave_.emplace(clave, facturas_.size());
  facturas_.push_back(Factura{factura, id, fila, std::move(registros)});
}

void IdsSiiPendientes::Escribir(hosttable::HostTable& t) {
  if (facturas_.empty()) return;
  // Por número de registro, sin una selección por factura: el libro se escribe en su orden.
  std::vector<std::pair<int64_t, std::string>> escrituras;
  for (const Factura& f : facturas_)
    for (int64_t r : f.registros) escrituras.emplace_back(r, f.id);
  hosttable::HostTable::Lote lote(t);
  libroiva::EscribirIdsSii(t, std::move(escrituras));
  lote.Confirmar();
}

void IdsSiiPendientes::Olvidar() {
  facturas_.clear();
  porClave_.clear();
}

}  // namespace recibidas
