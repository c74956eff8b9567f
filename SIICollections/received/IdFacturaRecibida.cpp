// La factura de la línea y su ID SII (ver IdFacturaRecibida.h).
#include "received/IdFacturaRecibida.h"

#include "host/NumeroFactura.h"
#include "hosttable/HostTable.h"
#include "hosttable/Valores.h"
#include "submission/EstadoEnvio.h"
#include "vb/Texto.h"

namespace recibidas {

const libroiva::FacturaReunida& FacturaDeLinea(LecturaRecibidas& l) {
  if (const libroiva::FacturaReunida* f = l.reunidas.DeRegistro(l.FicheroLibroIVA.RecordId())) return *f;
  const std::string clave = libroiva::ClaveFactura(l.FicheroLibroIVA);
  if (const libroiva::FacturaReunida* f = l.reunidas.Buscar(clave)) return *f;
  hosttable::HostTable& t = l.FicheroLibroIVA2;
  t.SetFilter(libroiva::IdentidadFactura::De(l.FicheroLibroIVA).Lineas());
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) l.reunidas.Anotar(t);
  const libroiva::FacturaReunida* f = l.reunidas.Buscar(clave);
  if (!f) f = &l.reunidas.Anotar(l.FicheroLibroIVA);  // la línea ya no casa con su selección
  return *f;
}

bool RegistroDescribeFactura(hosttable::HostTable& estados, const libroiva::IdentidadFactura& f) {
  return libroiva::RegistroDescribeFactura(estados.FieldText(envio::kNif), estados.FieldText(envio::kNumeroFactura), f,
                                           {libroiva::NumeroFacturaRecibida(f.serie, f.numero, f.extendido)});
}

const LecturaRecibidas::IdFactura& IdFacturaRecibida(LecturaRecibidas& l, const libroiva::FacturaReunida& f) {
  const std::string& clave = f.clave;
  if (const auto it = l.idsFacturas.find(clave); it != l.idsFacturas.end()) return it->second;
  LecturaRecibidas::IdFactura r;
  for (const std::string& id : f.Ids()) {
    l.estados.SetFilter(hosttable::Filtro::Campo("ID").Igual(id));
    l.estados.MoveFirst();
    if (l.estados.Eof()) {
      if (r.id.empty()) r.id = id;  // aún sin presentar: el primero se conserva
      continue;
    }
    bool describe = false;
    std::string libro;
    for (; !l.estados.Eof() && !describe; l.estados.MoveNext()) {
      describe = RegistroDescribeFactura(l.estados, f.identidad);
      if (describe) libro = vb::Trim(l.estados.FieldText(envio::kLibroRegistro));
    }
    if (describe) {
      r = {id, true, libro};
      break;
    }
    // El registro es de otra factura (un asiento copiado con su ID, un ID viejo): no se conserva.
  }
  return l.idsFacturas.emplace(clave, r).first->second;
}

}  // namespace recibidas
