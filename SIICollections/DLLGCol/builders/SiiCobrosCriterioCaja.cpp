// Mensaje de cobros del criterio de caja (SuministroLRCobrosEmitidas): un registro por cobro de
// una factura emitida.
#include "DLLGCol/builders/SiiCobrosCriterioCaja.h"

#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleCobrosCriterioCaja, kLibreria, VXSII_CAMPOS_DetalleCobrosCriterioCaja)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiCobrosCriterioCaja)

void SiiCobrosCriterioCaja::EscribirXml(EscritorXml& x, bool iva) {
  mes_.clear();
  AbrirCriterioCaja(x, iva, *Emisor(), "siiLR:SuministroLRCobrosEmitidas");
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& d = Detalle<DetalleCobrosCriterioCaja>(i);
    PorRegistro(i, [&] {
      x.Abrir(9, "siiLR:RegistroLRCobros");
      AbrirIDFactura(x);
      // El NIF del emisor tal como llega: uno en blanco es un error, nunca el del declarante.
      x.Hoja(21, "sii:NIF", NifMensaje(d.IDFactura_IdEmisorNIF, "IDFactura_IdEmisorNIF"));
      CerrarIDFactura(x, d.IDFactura_NumSerieFacturaEmisor, d.IDFactura_FechaExpedicion_dd_mm_yyyy);
      mes_ = MesDosCifras(d.IDFactura_FechaExpedicion_dd_mm_yyyy);
      EscribirCobroPago(x, "Cobro", d.Cobros_Fecha_dd_mm_yyyy, d.Cobros_Importe, Valor(d.Cobros_Medio),
                        d.Cobros_Cuenta_o_Medio, "Cobros");
      x.Cerrar(9, "siiLR:RegistroLRCobros");
    });
  }
  CerrarCriterioCaja(x, "siiLR:SuministroLRCobrosEmitidas");
}

}  // namespace VxSIIGCol
