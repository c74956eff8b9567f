// Mensaje del libro de bienes de inversión (SuministroLRBienesInversion): un registro por bien,
// con la factura que lo adquirió y los datos de prorrata del año. El periodo es siempre el anual.
#include "DLLGCol/builders/SiiBienesInversion.h"

#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleBienesInversion, kLibreria, VXSII_CAMPOS_DetalleBienesInversion)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO_CON_PAISES(SiiBienesInversion)

namespace {

// ProrrataAnualDefinitiva es un porcentaje: sin signo y con tres cifras enteras como mucho.
std::string Prorrata(double valor) {
  std::string t = FormatearImporte(valor);
  const size_t punto = t.find('.');
  if (t[0] == '-' || (punto == std::string::npos ? t.size() : punto) > 3)
    ErrorValor("BienesInversion_ProrrataAnualDefinitiva", "la prorrata " + t + " no es un porcentaje");
  return t;
}

}  // namespace

void SiiBienesInversion::EscribirXml(EscritorXml& x, bool iva) {
  AbrirSobre(x, iva);
  x.Linea(9, "<siiLR:SuministroLRBienesInversion>");
  EscribirCabecera(x, *Emisor());
  for (long i = 1; i <= NumeroDetalles(); ++i)
    PorRegistro(i, [&] { EscribirRegistro(x, Detalle<DetalleBienesInversion>(i), iva); });
  x.Linea(9, "</siiLR:SuministroLRBienesInversion>");
  CerrarSobre(x);
}

void SiiBienesInversion::EscribirRegistro(EscritorXml& x, const DetalleBienesInversion& d, bool iva) const {
  x.Abrir(9, "siiLR:RegistroLRBienesInversion");
  EscribirPeriodoLiquidacion(x, "sii", d.Ejercicio, "0A");

  // El emisor: IDOtro para pasaporte, documento oficial, certificado de residencia u otro
  // documento (3 a 6); NIF para el resto (nunca puesto, NIF-IVA y no censado).
  AbrirIDFactura(x);
  x.Hoja(21, "sii:NombreRazon", TextoMaximo(d.IDFactura_IdEmisorNombreRazonSocial, 120, "IDFactura_IdEmisorNombreRazonSocial"));
  const int32_t tipo = Valor(d.IDFactura_IdEmisor_Otro_IDType);
  if (tipo != 0 && tipo != 2 && tipo != 7) {
    const std::string pais = vb::Trim(d.zOPT_IDFactura_IdEmisor_Otro_CodigoPais).empty() ? std::string()
                                                                                        : d.zOPT_IDFactura_IdEmisor_Otro_CodigoPais;
    EscribirIdOtro(x, "sii", {21, 26, 26}, pais, tipo, d.IDFactura_IdEmisor_Otro_ID, iva, "IDFactura_IdEmisor_Otro");
  } else {
    x.Hoja(21, "sii:NIF", NifMensaje(d.IDFactura_IdEmisorNIF, "IDFactura_IdEmisorNIF"));
  }
  CerrarIDFactura(x, d.IDFactura_NumSerieFacturaEmisor, d.IDFactura_FechaExpedicion_dd_mm_yyyy);

  x.Abrir(12, "siiLR:BienesInversion");
  x.Hoja(21, "sii:IdentificacionBien",
         TextoMaximo(vb::Trim(d.BienesInversion_IdentificacionBien), 40, "BienesInversion_IdentificacionBien"));
  x.Hoja(21, "sii:FechaInicioUtilizacion", FechaMensaje(d.BienesInversion_FechaInicioUtilizacion_dd_mm_yyyy));
  x.Hoja(21, "sii:ProrrataAnualDefinitiva", Prorrata(d.BienesInversion_ProrrataAnualDefinitiva));
  const std::string regularizacion = ImporteTextoMensaje(d.zOPT_BienesInversion_RegularizacionAnualDeduccion,
                                                         "zOPT_BienesInversion_RegularizacionAnualDeduccion");
  if (regularizacion != "0") x.Hoja(21, "sii:RegularizacionAnualDeduccion", regularizacion);
  // En IVA basta con que no sea el texto vacío (unos blancos dan el elemento vacío); en IGIC ha de
  // tener algo más que blancos.
  const std::string& entrega = d.zOPT_BienesInversion_IdentificacionEntrega;
  if (iva ? !entrega.empty() : !vb::Trim(entrega).empty())
    x.Hoja(21, "sii:IdentificacionEntrega", TextoMaximo(vb::Trim(entrega), 40, "zOPT_BienesInversion_IdentificacionEntrega"));
  const std::string efectuada = ImporteMensaje(d.zOPT_BienesInversion_RegularizacionDeduccionEfectuada,
                                               "zOPT_BienesInversion_RegularizacionDeduccionEfectuada");
  if (efectuada != "0") x.Hoja(21, "sii:RegularizacionDeduccionEfectuada", efectuada);
  if (!vb::Trim(d.zOPT_BienesInversion_Referencia_Externa).empty())
    x.Hoja(16, "sii:RefExterna",
           TextoMaximo(LimpiarTexto(d.zOPT_BienesInversion_Referencia_Externa), 60, "zOPT_BienesInversion_Referencia_Externa"));
  // El esquema de la Agencia Tributaria Canaria llama a este elemento NumRegistroAutorizacionFacturacion
  // y lo acota a doce caracteres.
  if (!vb::Trim(d.zOPT_BienesInversion_NumRegistroAcuerdoFacturacion).empty())
    x.Hoja(16, iva ? "sii:NumRegistroAcuerdoFacturacion" : "sii:NumRegistroAutorizacionFacturacion",
           TextoMaximo(LimpiarTexto(d.zOPT_BienesInversion_NumRegistroAcuerdoFacturacion), iva ? 15 : 12,
                       "zOPT_BienesInversion_NumRegistroAcuerdoFacturacion"));
  // La entidad sucedida: en IVA sólo con nombre y NIF; en IGIC basta el nombre, y un NIF que falte
  // es un error del registro (el esquema lo exige).
  const std::string& nombre = d.zOPT_BienesInversion_Entidad_Sucedida_Nombre;
  const std::string nif = vb::Trim(d.zOPT_BienesInversion_Entidad_Sucedida_Nif);
  if (!vb::Trim(nombre).empty() && (!iva || !nif.empty()))
    EscribirEntidadSucedida(x, "sii:EntidadSucedida", 16, "sii", 20, LimpiarTexto(nombre), nif,
                            "zOPT_BienesInversion_Entidad_Sucedida");
  x.Cerrar(12, "siiLR:BienesInversion");
  x.Cerrar(9, "siiLR:RegistroLRBienesInversion");
}

}  // namespace VxSIIGCol
