// Tabla de miembros de las bajas.
#include "DLLGCol/builders/SiiBajas.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleBajas, kLibreria, VXSII_CAMPOS_DetalleBajas)

const vb::ClaseInfo& SiiBajas::Info() {
  static const vb::ClaseInfo info = [] {
    vb::Definicion<SiiBajas> d(kLibreria, "SiiBajas");
    DefinirEmisor(d);
    d.Metodo("ToXML", 2, 4, [](SiiBajas& o, vb::Argumentos& a) {
      return o.ToXML(vb::Argumento(a, 0).ComoLargo(), vb::Argumento(a, 1).ComoTexto(), vb::Argumento(a, 2).ComoBooleano(),
                     vb::Argumento(a, 3).ComoLargo());
    });
    DefinirAñadirDetalle(d);
    return d.Crear();
  }();
  return info;
}

vb::Variant SiiBajas::ToXML(int32_t, const std::string&, bool, int32_t) { NoDisponible("ToXML"); }

}  // namespace VxSIIGCol
