// Pagos del criterio de caja: el registro DetallePagosCriterioCaja (un pago de una factura
// recibida) y su constructor de mensaje SiiPagosCriterioCaja.
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

// Las 11 propiedades, en el orden de la interfaz.
#define VXSII_CAMPOS_DetallePagosCriterioCaja(X)    \
  VXSII_CAMPOS_IDFacturaEmisor(X)                   \
  X(Fecha, Pagos_Fecha_dd_mm_yyyy)                  \
  X(double, Pagos_Importe)                          \
  X(MedioPago, Pagos_Medio)                         \
  X(Texto, Pagos_Cuenta_o_Medio)

class DetallePagosCriterioCaja final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetallePagosCriterioCaja(VB_CAMPO)
  VB_CLASE_DISPATCH
};

class SiiPagosCriterioCaja final : public ConstructorLibro {
public:
  SiiPagosCriterioCaja() : ConstructorLibro(&DetallePagosCriterioCaja::Info) {}
  VB_CLASE_DISPATCH
};

}  // namespace VxSIIGCol
