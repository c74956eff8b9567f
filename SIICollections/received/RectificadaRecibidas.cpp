// Búsqueda y comprobación de la factura rectificada de una recibida.
#include "received/RectificadaRecibidas.h"

#include "common/BusquedaFacturas.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "vb/Texto.h"

namespace recibidas {

std::string FechaFacturaRectificada(hosttable::HostTable& t) {
  using namespace libroiva;
  const std::string referencia = CampoLibro(t, kRectificadaDua);
  const std::string separador = vb::Chr(11);
  const std::string numero =
      vb::InStr(referencia, separador) > 0 ? vb::Trim(vb::Split(referencia, separador).front()) : vb::Trim(referencia);
  return SaberFechaFactura(vb::Trim(CampoLibro(t, kCliente)), vb::Trim(CampoLibro(t, kNif)), numero, true,
                           vb::Trim(CampoLibro(t, kPorcentaje)));
}

void ComprobarFacturaRectificada(LineaRecibida& l) {
  if (!FechaFacturaRectificada(l.libro).empty()) return;
  AnotarIncidencia(l, kAvisos,
                   "AVISO: No se ha encontrado la factura rectificativa: " + CampoLibro(l.libro, libroiva::kRectificadaDua) +
                       " No se puede contrastar la base y cuota rectificada");
}

}  // namespace recibidas
