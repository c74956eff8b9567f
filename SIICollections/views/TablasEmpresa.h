// Apertura de las tablas de la empresa abierta que leen y tocan las vistas: la tabla de estados
// SII y el libro de IVA/IGIC. Si no se abre, error 53 con el texto de siempre.
#pragma once
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "submission/EstadoEnvio.h"
#include "vb/VbError.h"

namespace vistas {

inline void AbrirTablaEstados(hosttable::HostTable& t) {
  if (!t.Open(envio::RutaTablaEstado())) vb::Raise(53, "No se encuentra la tabla de estados SII");
}

inline void AbrirLibroIva(hosttable::HostTable& t) {
  const Programa& p = ElPrograma();
  if (!t.Open(libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa))) vb::Raise(53, "No se encuentra el libro de IVA/IGIC");
}

}  // namespace vistas
