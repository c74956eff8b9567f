// Una factura del libro local para la conciliación (DetalleConciliacion) y sus líneas de impuesto
// (DetalleConciliacionIVA). El programa las llena y las añade a la colección de conciliación de
// la librería con DetalleConciliacion.AñadirDetalle.
#pragma once
#include "DLLGCol/ObjetoLibreria.h"

namespace VxSIIGCol {

// Los 31 campos, en el orden de la interfaz; después va el método AñadirDetalle.
#define VXSII_CAMPOS_DetalleConciliacion(X) \
  X(Texto, CLIENTEPROVEEDOR)                \
  X(Texto, NOMBRE)                          \
  X(Texto, Nif)                             \
  X(Texto, FACTURANo)                       \
  X(Texto, ASIENTODOCCONTABLE)              \
  X(Texto, CUENTAIVA)                       \
  X(Texto, SRTC)                            \
  X(Fecha, FECHAFACTURA)                    \
  X(Texto, NUMERODEORDEN)                   \
  X(double, TOTAL)                          \
  X(Texto, PUNTEO)                          \
  X(Fecha, FechaContable)                   \
  X(Texto, REFERENCIA)                      \
  X(Texto, SERIEFACTURAS)                   \
  X(Texto, ClaveOperacion)                  \
  X(Texto, FECHACOBRO)                      \
  X(Texto, MEDIODECOBRO)                    \
  X(Texto, DESCRIPCIONCOBRO)                \
  X(Texto, ESPECIAL)                        \
  X(Texto, ORIGENPRORRATA)                  \
  X(Texto, CODIGOSII)                       \
  X(Texto, DESCDOCUMENTO)                   \
  X(Texto, IDSII)                           \
  X(Texto, FACTURAEXTEND)                   \
  X(Texto, FACTURARECTDUA)                  \
  X(Texto, PRESENTACION)                    \
  X(Texto, Pais)                            \
  X(Fecha, FECHAGRABACION)                  \
  X(Texto, FacturasResumen)                 \
  X(Texto, Marca)                           \
  X(Coleccion, DetallesConcIVA)

// Los 14 campos de una línea de impuesto.
#define VXSII_CAMPOS_DetalleConciliacionIVA(X) \
  X(double, Base)                              \
  X(Texto, TIPOIVAIGIC)                        \
  X(Texto, PRORRATA)                           \
  X(double, CUOTAPRORATA)                      \
  X(Texto, PORCIVAIGIC)                        \
  X(Texto, RE)                                 \
  X(double, CUOTAIVAIGIC)                      \
  X(double, CuotaRe)                           \
  X(double, RETENCION)                         \
  X(double, LIQUIDO)                           \
  X(double, CargaImpositiva)                   \
  X(double, CuotaRecargoMinorista)             \
  X(Texto, REAGYP)                             \
  X(double, ImporteREAGYP)

class DetalleConciliacion final : public ObjetoLibreria {
public:
  DetalleConciliacion();  // DetallesConcIVA nace vacía con el registro
  VXSII_CAMPOS_DetalleConciliacion(VB_CAMPO)

  // Añade el registro a la colección de conciliación de la librería (la misma sea cual sea el
  // objeto sobre el que se llama) con la clave dada. Todo error se pasa por alto: con una clave
  // repetida se queda el primero.
  void AñadirDetalle(const std::shared_ptr<DetalleConciliacion>& Detalle, const std::string& Index);

  VB_CLASE_DISPATCH
};

class DetalleConciliacionIVA final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleConciliacionIVA(VB_CAMPO)
  VB_CLASE_DISPATCH
};

}  // namespace VxSIIGCol
