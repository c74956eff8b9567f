// ID SII nuevos de una lectura de recibidas: anotados por factura mientras se recorre el libro y
// escritos al acabar en una sola transacción.
#include "received/IdsSiiPendientes.h"

#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "hosttable/Valores.h"
#include "received/LineaRecibida.h"
#include "vb/Texto.h"

namespace recibidas {

namespace {

// Clave de la factura como la compara la selección de LineasSinIdSii: vacía si la línea ya tiene
// ID (no es de las que lo reciben).
std::string ClaveSinId(hosttable::HostTable& linea) {
  if (!hosttable::EnBlanco(CampoLibro(linea, libroiva::kIdSii))) return {};
  return ClaveFacturaLinea(linea);
}

// Las líneas de la factura que toma el lector para su fila (cuenta, asiento, número y NIF; el
// número extendido no cuenta: una línea con otro, o sin él, es de la misma factura y sin el ID
// volvería en la lectura siguiente como factura nueva) que no tienen ID o llevan el compartido.
// Nunca se pisa el ID propio de otra línea.
hosttable::Filtro FiltroFactura(const std::string& cuenta, const std::string& nif, const std::string& asiento,
                                const std::string& numero, const std::string& compartido) {
  using hosttable::Filtro;
  Filtro sinId = Filtro::Campo("ID SII").Igual(std::string());
  if (!compartido.empty()) sinId = sinId.O(Filtro::Campo("ID SII").Igual(compartido));
  return Filtro::Campo("CLIENTE/PROVEEDOR")
      .Igual(cuenta)
      .Y(Filtro::Campo("N.I.F.").Igual(nif))
      .Y(Filtro::Campo("ASIENTO (DOC) CONTABLE").Igual(asiento))
      .Y(Filtro::Campo("FACTURA No.").Igual(numero))
      .Y(sinId);
}

}  // namespace

void EscribirIdEnLineas(hosttable::HostTable& t, const hosttable::Filtro& lineas, const std::string& id) {
  t.SetFilter(lineas);
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    t.Edit();
    t.SetField(libroiva::kIdSii, 0, id);
    t.Update();
  }
}

hosttable::Filtro LineasSinIdSii(hosttable::HostTable& linea, const std::string& compartido) {
  using namespace libroiva;
  return FiltroFactura(vb::Trim(CampoLibro(linea, kCliente)), vb::Trim(CampoLibro(linea, kNif)),
                       vb::Trim(CampoLibro(linea, kAsiento)), vb::Trim(CampoLibro(linea, kFactura)), compartido);
}

std::string ClaveFacturaLinea(hosttable::HostTable& linea) {
  using namespace libroiva;
  auto campo = [&](int16_t n) { return hosttable::ClavePlegada(CampoLibro(linea, n)); };
  return ClaveUnida({campo(kCliente), campo(kNif), campo(kAsiento), campo(kFactura)});
}

std::string IdsSiiPendientes::IdDe(hosttable::HostTable& linea) const {
  if (porClave_.empty()) return {};
  const std::string clave = ClaveSinId(linea);
  if (clave.empty()) return {};
  const auto it = porClave_.find(clave);
  return it == porClave_.end() ? std::string() : facturas_[it->second].id;
}

void IdsSiiPendientes::Anotar(hosttable::HostTable& linea, const std::string& id, int32_t fila,
                              const std::string& compartido) {
  using namespace libroiva;
  Factura f;
  f.cuenta = vb::Trim(CampoLibro(linea, kCliente));
  f.nif = vb::Trim(CampoLibro(linea, kNif));
  f.asiento = vb::Trim(CampoLibro(linea, kAsiento));
  f.numero = vb::Trim(CampoLibro(linea, kFactura));
  f.id = id;
  f.compartido = compartido;
  f.fila = fila;
  const std::string clave = ClaveSinId(linea);
  if (!clave.empty()) porClave_.emplace(clave, facturas_.size());
  facturas_.push_back(std::move(f));
}

void IdsSiiPendientes::Escribir(hosttable::HostTable& t) {
  if (facturas_.empty()) return;
  hosttable::HostTable::Lote lote(t);
  for (const Factura& f : facturas_)
    EscribirIdEnLineas(t, FiltroFactura(f.cuenta, f.nif, f.asiento, f.numero, f.compartido), f.id);
  lote.Confirmar();
}

void IdsSiiPendientes::Olvidar() {
  facturas_.clear();
  porClave_.clear();
}

}  // namespace recibidas
