// Declarante y registros de los constructores de mensajes.
#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

std::shared_ptr<SiiCabecera> ConstructorMensaje::Emisor() {
  // La única manera de que nazca una cabecera: leer Emisor de un constructor que no tiene.
  if (!emisor_) emisor_ = std::make_shared<SiiCabecera>();
  return emisor_;
}

void ConstructorMensaje::Emisor(std::shared_ptr<SiiCabecera> cabecera) { emisor_ = std::move(cabecera); }

void ConstructorMensaje::AñadirDetalle(const vb::Variant& detalle) {
  auto o = detalle.ComoObjeto();
  if (!o) vb::Raise(vb::errObjetoNoEstablecido, {}, kLibreria);
  if (&o->Clase() != &infoDetalle_()) vb::Raise(vb::errTipos, {}, kLibreria);
  if (!detalles_) detalles_ = vb::NuevaColeccion();
  detalles_->Add(vb::Variant(o));
}

void ConstructorMensaje::NoDisponible(const std::string& miembro) const {
  vb::Raise(vb::errLlamadaNoValida, Clase().Nombre() + "." + miembro + ": operación aún no disponible en esta versión",
            kLibreria);
}

vb::Variant ConstructorLibro::ToXML(const std::string&, bool, int32_t) { NoDisponible("ToXML"); }

}  // namespace VxSIIGCol
