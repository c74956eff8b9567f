// Tabla de miembros de los resúmenes de la conciliación y su alta.
#include "reconciliation/RegistrosConciliacion.h"

#include "common/ColeccionesRegistros.h"
#include "common/Programa.h"

namespace {
constexpr const char* kProgramaTipos = "VelmorixSII";
}

const vb::ClaseInfo& IVA01COL::Info() {
  using Clase_ = IVA01COL;
  static const vb::ClaseInfo info =
      vb::Definicion<Clase_>(kProgramaTipos, "IVA01COL") VXSII_CAMPOS_IVA01COL(VB_PROPIEDAD_CAMPO).Crear();
  return info;
}

void IVA01COL::IVAAñadirDetalleCol(const std::shared_ptr<IVA01COL>& Detalle, const std::string& Index) {
  colecciones::AñadirSiNoEsta(ElPrograma().ColeccionIVA01, vb::Variant(std::static_pointer_cast<vb::Dispatch>(Detalle)),
                              Index);
}

IVA01COL& ResumenLibro(const vb::Variant& elemento) { return static_cast<IVA01COL&>(*elemento.ComoObjeto()); }

const vb::ClaseInfo& VXSIICOL::Info() {
  using Clase_ = VXSIICOL;
  static const vb::ClaseInfo info =
      vb::Definicion<Clase_>(kProgramaTipos, "VXSIICOL") VXSII_CAMPOS_VXSIICOL(VB_PROPIEDAD_CAMPO).Crear();
  return info;
}

void VXSIICOL::VXsIIAñadirDetalleCol(const std::shared_ptr<VXSIICOL>& Detalle, const std::string& Index) {
  colecciones::AñadirSiNoEsta(ElPrograma().ColeccionVXSII, vb::Variant(std::static_pointer_cast<vb::Dispatch>(Detalle)),
                              Index);
}
