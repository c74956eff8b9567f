// Partes comunes de los mensajes de cobros y pagos del criterio de caja.
#include "DLLGCol/builders/CriterioCaja.h"

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

// Opens the envelope with its soapenv:Header, then the wrapper element at 9 blanks, then the
// declarant's header. Only the TipoComunicacion line is dropped; the representative and the "sii"
// prefix keep their defaults.
void AbrirCriterioCaja(EscritorXml& x, bool iva, SiiCabecera& emisor, std::string_view elemento) {
  AbrirSobre(x, iva);
  x.Abrir(9, elemento);
  OpcionesCabecera cabecera;
  cabecera.tipoComunicacion = false;
  EscribirCabecera(x, emisor, cabecera);
}

// Undoes AbrirCriterioCaja in reverse order: the wrapper closes before the Body and Envelope that
// CerrarSobre closes.
void CerrarCriterioCaja(EscritorXml& x, std::string_view elemento) {
  x.Cerrar(9, elemento);
  CerrarSobre(x);
}

// With uno "Pago" the elements become siiLR:Pagos and sii:Pago. Each field's errors are named from
// prefijoCampos plus "_Importe", "_Medio" or "_Cuenta_o_Medio".
void EscribirCobroPago(EscritorXml& x, std::string_view uno, vb::Fecha fecha, double importe, int32_t medio,
                       const std::string& cuenta, std::string_view prefijoCampos) {
  const std::string u(uno), p(prefijoCampos);
  x.Abrir(12, "siiLR:" + u + "s");
  x.Abrir(17, "sii:" + u);
  x.Hoja(21, "sii:Fecha", FechaMensaje(fecha));
  x.Hoja(21, "sii:Importe", ImporteMensaje(importe, p + "_Importe"));
  x.Hoja(21, "sii:Medio", MedioMensaje(medio, p + "_Medio"));
  // The account is trimmed first. A blank one omits the element entirely, and one longer than 34
  // characters raises the field error.
  const std::string c = vb::Trim(cuenta);
  if (!c.empty()) x.Hoja(21, "sii:Cuenta_O_Medio", TextoMaximo(c, 34, p + "_Cuenta_o_Medio"));
  x.Cerrar(17, "sii:" + u);
  x.Cerrar(12, "siiLR:" + u + "s");
}

DestinoMensaje DestinoCriterioCaja(const std::string& RutaXML, const std::string& mes) {
  DestinoMensaje d;
  // Only a blank RutaXML (after trimming) takes the month folder. Otherwise RutaXML is kept
  // untrimmed and no folder is created.
  if (!vb::Trim(RutaXML).empty()) {
    d.ruta = RutaXML;
  } else {
    // TrozoRuta rejects a month containing separators, "..", or NUL, so the folder stays under
    // RutaSii. It is also queued for creation before writing.
    d.carpeta = Estado().RutaSii + TrozoRuta(mes, "El mes de la última factura") + "/";
    d.carpetas.push_back(d.carpeta);
  }
  return d;
}

// Zero-padded month: month 3 gives "03".
std::string MesDosCifras(vb::Fecha fecha) { return DosCifras(fecha.Mes()); }

}  // namespace VxSIIGCol
