// Mensaje de pagos del criterio de caja (SuministroLRPagosRecibidas): un registro por pago de una
// factura recibida.
#include "DLLGCol/builders/SiiPagosCriterioCaja.h"

#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetallePagosCriterioCaja, kLibreria, VXSII_CAMPOS_DetallePagosCriterioCaja)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiPagosCriterioCaja)

void SiiPagosCriterioCaja::EscribirXml(EscritorXml& x, bool iva) {
  mes_.clear();
  AbrirCriterioCaja(x, iva, *Emisor(), "siiLR:SuministroLRPagosRecibidas");
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& d = Detalle<DetallePagosCriterioCaja>(i);
    PorRegistro(i, [&] {
      x.Abrir(9, "siiLR:RegistroLRPagos");
      AbrirIDFactura(x);
      x.Hoja(21, "sii:NombreRazon",
             TextoMaximo(LimpiarTexto(d.IDFactura_IdEmisorNombreRazonSocial), 120, "IDFactura_IdEmisorNombreRazonSocial"));
      // NIF cuando el tipo de identificación no se puso o es NIF-IVA; IDOtro en otro caso, con el
      // país dado o, si está en blanco, las dos primeras letras del identificador.
      const int32_t tipo = Valor(d.IDFactura_IdEmisor_Otro_IDType);
      if (tipo == 0 || tipo == 2) {
        x.Hoja(21, "sii:NIF", NifMensaje(d.IDFactura_IdEmisorNIF, "IDFactura_IdEmisorNIF"));
      } else {
        const std::string pais = vb::Trim(d.zOPT_IDFactura_IdEmisor_Otro_CodigoPais).empty()
                                      ? vb::Left(d.IDFactura_IdEmisor_Otro_ID, 2)
                                      : d.zOPT_IDFactura_IdEmisor_Otro_CodigoPais;
        EscribirIdOtro(x, "sii", {21, 26, 26}, pais, tipo, d.IDFactura_IdEmisor_Otro_ID, iva, "IDFactura_IdEmisor_Otro");
      }
      CerrarIDFactura(x, d.IDFactura_NumSerieFacturaEmisor, d.IDFactura_FechaExpedicion_dd_mm_yyyy);
      mes_ = MesDosCifras(d.IDFactura_FechaExpedicion_dd_mm_yyyy);
      EscribirCobroPago(x, "Pago", d.Pagos_Fecha_dd_mm_yyyy, d.Pagos_Importe, Valor(d.Pagos_Medio),
                        d.Pagos_Cuenta_o_Medio, "Pagos");
      x.Cerrar(9, "siiLR:RegistroLRPagos");
    });
  }
  CerrarCriterioCaja(x, "siiLR:SuministroLRPagosRecibidas");
}

}  // namespace VxSIIGCol
