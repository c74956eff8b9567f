// Mensaje de inmuebles adicionales de facturas emitidas (SuministroLRInmueblesAdicionales): por
// registro, la factura y la situación y referencia catastral de un inmueble. Su cabecera es la de
// cobros y pagos, sin tipo de comunicación.
#include "DLLGCol/builders/SiiAdicionalInmuebles.h"

#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleAdicionalInmuebles, kLibreria, VXSII_CAMPOS_DetalleAdicionalInmuebles)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO(SiiAdicionalInmuebles)

void SiiAdicionalInmuebles::EscribirXml(EscritorXml& x, bool iva) {
  // El envoltorio va a 7 blancos en IGIC y a 9 en IVA.
  const int sangria = iva ? 9 : 7;
  AbrirSobre(x, iva);
  x.Linea(sangria, "<siiLR:SuministroLRInmueblesAdicionales>");
  OpcionesCabecera cabecera;
  cabecera.tipoComunicacion = false;
  EscribirCabecera(x, *Emisor(), cabecera);
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& d = Detalle<DetalleAdicionalInmuebles>(i);
    PorRegistro(i, [&] {
      // Situación 1 a 4 (IVA) o 1 a 5 (IGIC): "sin situación" no la admite el esquema.
      const int32_t situacion = Valor(d.SituaciónInmueble);
      if (situacion < 1 || situacion > (iva ? 4 : 5))
        ErrorValor("SituaciónInmueble", "la situación " + std::to_string(situacion) + " no la admite la Agencia");
      x.Abrir(9, "siiLR:RegistroLRInmueblesAdicionales");
      AbrirIDFactura(x);
      x.Hoja(21, "sii:NIF", NifMensaje(d.IDFactura_IdEmisorNIF, "IDFactura_IdEmisorNIF"));
      CerrarIDFactura(x, d.IDFactura_NumSerieFacturaEmisor, d.IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy);
      x.Abrir(12, "siiLR:DatosInmueble");
      x.Abrir(14, "siiLR:DetalleInmueble");
      // Sin el blanco tras el valor: el esquema no admite "1 " como situación, y la referencia ha
      // de quedar como la escribe el mensaje de emitidas (recortada).
      x.Hoja(15, "sii:SituacionInmueble", std::to_string(situacion));
      x.Hoja(15, "sii:ReferenciaCatastral", TextoMaximo(vb::Trim(d.ReferenciaCatastral), 25, "ReferenciaCatastral"));
      x.Cerrar(14, "siiLR:DetalleInmueble");
      x.Cerrar(12, "siiLR:DatosInmueble");
      x.Cerrar(9, "siiLR:RegistroLRInmueblesAdicionales");
    });
  }
  x.Linea(sangria, "</siiLR:SuministroLRInmueblesAdicionales>");
  CerrarSobre(x);
}

}  // namespace VxSIIGCol
