// Resúmenes de una conciliación: IVA01COL, una factura del libro de IVA/IGIC tal como la lee la
// comparación con la tabla de estado, en ColeccionIVA01 bajo su ID SII.
#pragma once
#include <memory>
#include <string>

#include "com/Miembros.h"
#include "vb/Fecha.h"

#define VXSII_CAMPOS_IVA01COL(X)                                      \
  X(vb::Fecha, IVAFECHACOL)             /* fecha contable */          \
  X(std::string, IVAASIENTODOCCONTABLECOL)                            \
  X(std::string, IVANumSERIEFACTURAEMISOR) /* no se llena */          \
  X(std::string, IVAFACTURANOCOL)       /* clave de la factura */     \
  X(std::string, IVANIFCOL)                                           \
  X(std::string, IVANOMBRECONTRACOL)                                  \
  X(std::string, IVAIDSIICOL)                                         \
  X(std::string, IVAPRESENTACIONCOL)    /* periodo presentado o "" */

class IVA01COL final : public vb::Dispatch {
public:
  VXSII_CAMPOS_IVA01COL(VB_CAMPO)

  // Añade el resumen a ColeccionIVA01 (creada al primer alta); con la clave ya puesta se queda el
  // primero, sin aviso.
  void IVAAñadirDetalleCol(const std::shared_ptr<IVA01COL>& Detalle, const std::string& Index);

  VB_CLASE_DISPATCH
};

// El resumen guardado en un elemento de ColeccionIVA01.
IVA01COL& ResumenLibro(const vb::Variant& elemento);

// Un registro de la tabla de estado SII de un libro, en ColeccionVXSII bajo su ID (textos tal
// como se leen, blancos finales incluidos).
#define VXSII_CAMPOS_VXSIICOL(X)     \
  X(std::string, VXSIIidsiiCol)      \
  X(std::string, VXSIIperiodoCol)    \
  X(std::string, VXSIIestadoCol)     \
  X(std::string, VXSIIcausaestadoCol) \
  X(std::string, VXSIIcsvCol)

class VXSIICOL final : public vb::Dispatch {
public:
  VXSII_CAMPOS_VXSIICOL(VB_CAMPO)

  // Añade el registro a ColeccionVXSII (creada al primer alta); con la clave ya puesta se queda
  // el primero, sin aviso.
  void VXsIIAñadirDetalleCol(const std::shared_ptr<VXSIICOL>& Detalle, const std::string& Index);

  VB_CLASE_DISPATCH
};
