/*
 * Takes the first number of the line's rectified-invoice reference and looks that invoice up
 * through the shared invoice search, using the line's account, NIF and percentage fields.
 */
#include "receivedmessages/FacturasRectificadas.h"

#include "common/BusquedaFacturas.h"
#include "host/LibroIva.h"
#include "vb/Texto.h"

namespace recibidas {

std::string Lee_Facturas_Recibidas_Rectificadas(hosttable::HostTable& libro, std::string& numero, bool conImportes) {
  using namespace libroiva;
  // Varias referencias van separadas por el carácter 11: sólo cuenta la primera.
  const std::string referencia = libro.Field(kRectificadaDua, 0).ComoTexto();
  // '\v' is character 11; with no separator the whole reference is the number, and an empty
  // reference leaves "numero" empty.
  const size_t corte = referencia.find('\v');
  numero = vb::Trim(corte == std::string::npos ? referencia : referencia.substr(0, corte));
  const std::string cuenta = vb::Trim(libro.Field(kCliente, 0).ComoTexto());
  const std::string nif = vb::Trim(libro.Field(kNif, 0).ComoTexto());
  const std::string tipo = vb::Trim(libro.Field(kPorcentaje, 0).ComoTexto());
  // The book's own file name lets the search start from this line's book.
  return SaberFechaFactura(cuenta, nif, numero, conImportes, tipo, libro.FileName());
}

}  // namespace recibidas
