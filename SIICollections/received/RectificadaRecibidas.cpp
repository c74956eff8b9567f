// Búsqueda y comprobación de la factura rectificada de una recibida.
#include "received/RectificadaRecibidas.h"

#include "common/BusquedaFacturas.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "vb/Texto.h"

namespace recibidas {

std::string FechaFacturaRectificadaRC(const std::string& cuenta, const std::string& nif, const std::string& tipo,
                                      const std::string& referencia, std::string& numero, bool detalle,
                                      const std::string& libro) {
  const std::string separador = vb::Chr(11);
  // InStr is 1-based, so any position above 0 means the reference contains character 11 and only
  // its first piece, trimmed, is the number. A reference without it is only trimmed. The number is
  // set before the search, so the caller has it even when nothing is found.
  numero = vb::InStr(referencia, separador) > 0 ? vb::Trim(vb::Split(referencia, separador).front()) : vb::Trim(referencia);
  return SaberFechaFactura(vb::Trim(cuenta), vb::Trim(nif), numero, detalle, vb::Trim(tipo), libro);
}

std::string FechaFacturaRectificada(hosttable::HostTable& t) {
  using namespace libroiva;
  std::string numero;
  // Searches by the line's account, NIF and the kPorcentaje field as type, with detail on. The
  // result is then fecha|base|cuota|recargo, and the table's own file name makes the search start
  // in the line's book. The number is not used.
  return FechaFacturaRectificadaRC(CampoLibro(t, kCliente), CampoLibro(t, kNif), CampoLibro(t, kPorcentaje),
                                   CampoLibro(t, kRectificadaDua), numero, true, t.FileName());
}

void ComprobarFacturaRectificada(LineaRecibida& l) {
  // Any non-empty result counts as found. Only an empty one adds the warning, which quotes field
  // 37 as read.
  if (!FechaFacturaRectificada(l.libro).empty()) return;
  AnotarIncidencia(l, kAvisos,
                   "AVISO: No se ha encontrado la factura rectificativa: " + CampoLibro(l.libro, libroiva::kRectificadaDua) +
                       " No se puede contrastar la base y cuota rectificada");
}

}  // namespace recibidas
