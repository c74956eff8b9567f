// Pasos e incidencias de la línea de recibidas que se clasifica.
#include "received/LineaRecibida.h"

#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace recibidas {

// Hands the body to the reader's step runner under its number, so a body that fails goes to the
// reader's single handler and the line carries on with the next step.
void Paso(LineaRecibida& l, int numero, const std::function<void()>& cuerpo) { l.paso(numero, cuerpo); }

std::string CampoLibro(hosttable::HostTable& libro, int16_t campo, int16_t sub) {
  return libro.FieldText(campo, sub);
}

std::string IdentificacionLinea(hosttable::HostTable& libro) {
  using namespace libroiva;
  std::string r;
  // Each of the five fields is followed by a tab, so the message appended after them always starts
  // in the sixth column.
  for (int16_t campo : {kCliente, kNombre, kFechaFactura, kOrden, kAsiento}) r += CampoLibro(libro, campo) + "\t";
  return r;
}

void AnotarIncidencia(LineaRecibida& l, ListaIncidencias lista, const std::string& mensaje, bool enMayusculas) {
  vb::StringBuilder& destino = l.listas.at(lista);
  destino.Append(IdentificacionLinea(l.libro));
  destino.Append(enMayusculas ? vb::UCase(mensaje) : mensaje);
  destino.Append(vb::vbCrLf);
}

}  // namespace recibidas
