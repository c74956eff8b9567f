// Tabla de miembros de los resúmenes de la conciliación y su alta.
#include "reconciliation/RegistrosConciliacion.h"

#include "common/ColeccionesRegistros.h"
#include "common/Programa.h"

namespace {
// Program name passed to both record definitions below.
constexpr const char* kProgramaTipos = "VelmorixSII";
}

VB_DEFINIR_REGISTRO(IVA01COL, kProgramaTipos, VXSII_CAMPOS_IVA01COL)

void IVA01COL::IVAAñadirDetalleCol(const std::shared_ptr<IVA01COL>& Detalle, const std::string& Index) {
  // The detail is upcast to vb::Dispatch so it can travel inside a vb::Variant, and Index is the
  // key it is filed under in ColeccionIVA01.
  colecciones::AñadirSiNoEsta(ElPrograma().ColeccionIVA01, vb::Variant(std::static_pointer_cast<vb::Dispatch>(Detalle)),
                              Index);
}

// Reverses the upcast with a static_cast, so every element passed in must hold an IVA01COL, such
// as those added by IVAAñadirDetalleCol.
IVA01COL& ResumenLibro(const vb::Variant& elemento) { return static_cast<IVA01COL&>(*elemento.ComoObjeto()); }

VB_DEFINIR_REGISTRO(VXSIICOL, kProgramaTipos, VXSII_CAMPOS_VXSIICOL)

void VXSIICOL::VXsIIAñadirDetalleCol(const std::shared_ptr<VXSIICOL>& Detalle, const std::string& Index) {
  // Same path as IVAAñadirDetalleCol, but into ColeccionVXSII.
  colecciones::AñadirSiNoEsta(ElPrograma().ColeccionVXSII, vb::Variant(std::static_pointer_cast<vb::Dispatch>(Detalle)),
                              Index);
}
