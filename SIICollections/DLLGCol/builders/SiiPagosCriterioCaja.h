// Pagos del criterio de caja: el registro DetallePagosCriterioCaja (un pago de una factura
// recibida) y su constructor de mensaje SiiPagosCriterioCaja.
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/CriterioCaja.h"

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

  void EscribirXml(EscritorXml& x, bool iva) override;
  std::string GenerarXmlIVA() { return GenerarXml(true); }
  std::string GenerarXmlIGIC() { return GenerarXml(false); }

  VB_CLASE_DISPATCH

protected:
  // Se envía al servicio de pagos de facturas recibidas (índice 6 de la tabla de direcciones).
  DatosLibro Datos() const override { return {"_PagosCriterioCaja_", false, 6}; }
  DestinoMensaje Destino(const std::string& RutaXML) override { return DestinoCriterioCaja(RutaXML, mes_); }

private:
  std::string mes_;  // mes (dos cifras) de la fecha de expedición del último registro escrito
};

}  // namespace VxSIIGCol
