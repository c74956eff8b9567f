// Cobros del criterio de caja: el registro DetalleCobrosCriterioCaja (un cobro de una factura
// emitida) y su constructor de mensaje SiiCobrosCriterioCaja.
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/CriterioCaja.h"

namespace VxSIIGCol {

// Las 7 propiedades, en el orden de la interfaz.
#define VXSII_CAMPOS_DetalleCobrosCriterioCaja(X) \
  X(Texto, IDFactura_IdEmisorNIF)                 \
  X(Texto, IDFactura_NumSerieFacturaEmisor)       \
  X(Fecha, IDFactura_FechaExpedicion_dd_mm_yyyy)  \
  X(Fecha, Cobros_Fecha_dd_mm_yyyy)               \
  X(double, Cobros_Importe)                       \
  X(MedioPago, Cobros_Medio)                      \
  X(Texto, Cobros_Cuenta_o_Medio)

class DetalleCobrosCriterioCaja final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleCobrosCriterioCaja(VB_CAMPO)
  VB_CLASE_DISPATCH
};

class SiiCobrosCriterioCaja final : public ConstructorLibro {
public:
  SiiCobrosCriterioCaja() : ConstructorLibro(&DetalleCobrosCriterioCaja::Info) {}

  void EscribirXml(EscritorXml& x, bool iva) override;
  std::string GenerarXmlIVA() { return GenerarXml(true); }
  std::string GenerarXmlIGIC() { return GenerarXml(false); }

  VB_CLASE_DISPATCH

protected:
  // Se envía al servicio de cobros de facturas emitidas (índice 5 de la tabla de direcciones).
  DatosLibro Datos() const override { return {"_CobrosCriterioCaja_", false, 5}; }
  DestinoMensaje Destino(const std::string& RutaXML) override { return DestinoCriterioCaja(RutaXML, mes_); }

private:
  std::string mes_;  // mes (dos cifras) de la fecha de expedición del último registro escrito
};

}  // namespace VxSIIGCol
