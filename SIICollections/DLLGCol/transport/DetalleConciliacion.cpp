// Registros locales de la conciliación y su alta en la colección de la librería.
#include "DLLGCol/transport/DetalleConciliacion.h"

#include "DLLGCol/EstadoLibreria.h"

namespace VxSIIGCol {

DetalleConciliacion::DetalleConciliacion() : DetallesConcIVA(vb::NuevaColeccion()) {}

void DetalleConciliacion::AñadirDetalle(const std::shared_ptr<DetalleConciliacion>& Detalle, const std::string& Index) {
  try {
    ColeccionConciliacion().Add(vb::Variant(Detalle), Index);
  } catch (const vb::VbError&) {
    // El original pasa por alto cualquier error aquí (sobre todo la clave repetida, 457).
  }
}

const vb::ClaseInfo& DetalleConciliacion::Info() {
  using Clase_ = DetalleConciliacion;
  static const vb::ClaseInfo info =
      vb::Definicion<Clase_>(kLibreria, "DetalleConciliacion") VXSII_CAMPOS_DetalleConciliacion(VB_PROPIEDAD_CAMPO)
          .Metodo("AñadirDetalle", 2, 2,
                  [](DetalleConciliacion& o, vb::Argumentos& a) {
                    // Parámetro tipado: otra clase no coincide en tipo (13); Nothing se admite.
                    auto detalle = a[0].ComoObjeto() ? ObjetoTipado<DetalleConciliacion>(a[0]) : nullptr;
                    o.AñadirDetalle(detalle, a[1].ComoTexto());
                    return vb::Variant();
                  })
          .Crear();
  return info;
}

VB_DEFINIR_REGISTRO(DetalleConciliacionIVA, kLibreria, VXSII_CAMPOS_DetalleConciliacionIVA)

}  // namespace VxSIIGCol
