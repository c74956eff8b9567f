// Tabla de estado pequeña para las pruebas de la conciliación.
#pragma once
#include <string>
#include <vector>

#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"

namespace prueba {

struct RegistroEstado {
  std::string libro, id, periodo, estado;
};

inline void EscribirTablaEstado(const std::vector<RegistroEstado>& registros) {
  const std::string ruta = envio::RutaTablaEstado();
  hosttable::HostTable::Crear(ruta, hosttable::TipoTabla::Vxsii);
  hosttable::HostTable t;
  t.Open(ruta);
  for (const RegistroEstado& r : registros) {
    t.AddNew();
    t.SetField(envio::kLibroRegistro, 0, vb::Variant(r.libro));
    t.SetField(envio::kId, 0, vb::Variant(r.id));
    t.SetField(envio::kPeriodo, 0, vb::Variant(r.periodo));
    t.SetField(envio::kEstado, 0, vb::Variant(r.estado));
    t.Update();
  }
  t.Close();
}

}  // namespace prueba
