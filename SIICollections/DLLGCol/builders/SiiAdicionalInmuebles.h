// Inmuebles adicionales de facturas emitidas: el registro DetalleAdicionalInmuebles y su
// constructor de mensaje SiiAdicionalInmuebles.
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

// Las 5 propiedades, en el orden de la interfaz.
#define VXSII_CAMPOS_DetalleAdicionalInmuebles(X)                \
  X(Texto, IDFactura_IdEmisorNIF)                                \
  X(Texto, IDFactura_NumSerieFacturaEmisor)                      \
  X(Fecha, IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy)    \
  X(TSituacion, SituaciónInmueble)                               \
  X(Texto, ReferenciaCatastral)

class DetalleAdicionalInmuebles final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleAdicionalInmuebles(VB_CAMPO)
  VB_CLASE_DISPATCH
};

class SiiAdicionalInmuebles final : public ConstructorLibro {
public:
  SiiAdicionalInmuebles() : ConstructorLibro(&DetalleAdicionalInmuebles::Info) {}

  void EscribirXml(EscritorXml& x, bool iva) override;
  std::string GenerarXmlIVA() { return GenerarXml(true); }
  std::string GenerarXmlIGIC() { return GenerarXml(false); }

  VB_CLASE_DISPATCH

protected:
  // Se envía al servicio de inmuebles adicionales (índice 7 de la tabla de direcciones).
  DatosLibro Datos() const override { return {"_AdicionalInmuebles_", true, 7}; }
};

}  // namespace VxSIIGCol
