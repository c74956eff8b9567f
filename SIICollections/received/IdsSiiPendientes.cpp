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

// Clave de la factura como la compara la selección de LineasSinIdSii: textos recortados y
// plegados; vacía si la línea ya tiene ID (no es de las que lo reciben).
std::string ClaveSinId(hosttable::HostTable& linea) {
  using namespace libroiva;
  if (!hosttable::EnBlanco(CampoLibro(linea, kIdSii))) return {};
  std::string clave;
  for (int16_t campo : {kCliente, kNif, kAsiento, kFactura, kFacturaExtendida})
    clave += hosttable::ClavePlegada(CampoLibro(linea, campo)) + '\x1f';
  return clave;
}

// Las líneas de la factura (cuenta, NIF, asiento, número y número extendido) sin ID SII: también
// por su número, para que dos facturas del mismo proveedor en un asiento no compartan ID; y nunca
// se pisa el ID que ya tenga otra línea.
hosttable::Filtro FiltroFactura(const std::string& cuenta, const std::string& nif, const std::string& asiento,
                                const std::string& numero, const std::string& extendido) {
  using hosttable::Filtro;
  return Filtro::Campo("CLIENTE/PROVEEDOR")
      .Igual(cuenta)
      .Y(Filtro::Campo("N.I.F.").Igual(nif))
      .Y(Filtro::Campo("ASIENTO (DOC) CONTABLE").Igual(asiento))
      .Y(Filtro::Campo("FACTURA No.").Igual(numero))
      .Y(Filtro::Campo("FACTURA EXTEND").Igual(extendido))
      .Y(Filtro::Campo("ID SII").Igual(std::string()));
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

hosttable::Filtro LineasSinIdSii(hosttable::HostTable& linea) {
  using namespace libroiva;
  return FiltroFactura(vb::Trim(CampoLibro(linea, kCliente)), vb::Trim(CampoLibro(linea, kNif)),
                       vb::Trim(CampoLibro(linea, kAsiento)), vb::Trim(CampoLibro(linea, kFactura)),
                       vb::Trim(CampoLibro(linea, kFacturaExtendida)));
}

std::string IdsSiiPendientes::IdDe(hosttable::HostTable& linea) const {
  if (porClave_.empty()) return {};
  const std::string clave = ClaveSinId(linea);
  if (clave.empty()) return {};
  const auto it = porClave_.find(clave);
  return it == porClave_.end() ? std::string() : facturas_[it->second].id;
}

void IdsSiiPendientes::Anotar(hosttable::HostTable& linea, const std::string& id, int32_t fila) {
  using namespace libroiva;
  Factura f;
  f.cuenta = vb::Trim(CampoLibro(linea, kCliente));
  f.nif = vb::Trim(CampoLibro(linea, kNif));
  f.asiento = vb::Trim(CampoLibro(linea, kAsiento));
  f.numero = vb::Trim(CampoLibro(linea, kFactura));
  f.extendido = vb::Trim(CampoLibro(linea, kFacturaExtendida));
  f.id = id;
  f.fila = fila;
  const std::string clave = ClaveSinId(linea);
  if (!clave.empty()) porClave_.emplace(clave, facturas_.size());
  facturas_.push_back(std::move(f));
}

void IdsSiiPendientes::Escribir(hosttable::HostTable& t) {
  if (facturas_.empty()) return;
  hosttable::HostTable::Lote lote(t);
  for (const Factura& f : facturas_)
    EscribirIdEnLineas(t, FiltroFactura(f.cuenta, f.nif, f.asiento, f.numero, f.extendido), f.id);
  lote.Confirmar();
}

void IdsSiiPendientes::Olvidar() {
  facturas_.clear();
  porClave_.clear();
}

}  // namespace recibidas
