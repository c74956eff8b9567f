// Tabla de estado pequeña para las pruebas de la conciliación.
#pragma once
#include <string>
#include <vector>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/Endpoints.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"

namespace prueba {

// La librería enlazada con la prueba, de IVA, con su carpeta de trabajo.
inline void PrepararLibreriaIva(const std::string& carpetaSii) {
  VxSIIGCol::ReiniciarEstado();
  VxSIIGCol::Estado().VersionEsquema = "1.1";
  VxSIIGCol::Estado().FicheroVersion = VxSIIGCol::FicheroVersionSii(1);
  VxSIIGCol::Estado().RutaSii = carpetaSii;
}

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
