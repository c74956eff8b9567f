// Mensaje del libro de determinadas operaciones intracomunitarias
// (SuministroLRDetOperacionIntracomunitaria), sólo del IVA, con los espacios de nombres en los
// prefijos sum (SuministroLR) y sum1 (SuministroInformacion). El fichero va a la carpeta del
// periodo del último registro.
#include "DLLGCol/builders/SiiDetOperacionesIntra.h"

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/FormatoMensaje.h"
#include "DLLGCol/builders/ValoresMensaje.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

VB_DEFINIR_REGISTRO(DetalleDetIntrac, kLibreria, VXSII_CAMPOS_DetalleDetIntrac)

VXSII_DEFINIR_CONSTRUCTOR_LIBRO_CON_PAISES(SiiDetOperacionesIntra)

namespace {

// El código de dos letras de un estado miembro dado por su número; 0 (nunca puesto) no da código.
std::string PaisEstadoMiembro(EstadosMiembros estado, std::string_view campo) {
  const int32_t n = Valor(estado);
  if (n == 0) return {};
  std::string codigo = CodigoEstadoMiembro(n);
  if (codigo.empty()) ErrorValor(campo, std::to_string(n) + " no es un estado miembro");
  return codigo;
}

}  // namespace

void SiiDetOperacionesIntra::EscribirXml(EscritorXml& x, bool iva) {
  periodo_.clear();
  if (!iva) return;
  AbrirSobre(x, "xmlns:sum = \"" + EspacioNombres(true, "SuministroLR") + "\"",
             "xmlns:sum1= \"" + EspacioNombres(true, "SuministroInformacion") + "\">", true);
  x.Linea(9, "<sum:SuministroLRDetOperacionIntracomunitaria>");
  OpcionesCabecera cabecera;
  cabecera.prefijo = "sum1";
  EscribirCabecera(x, *Emisor(), cabecera);
  for (long i = 1; i <= NumeroDetalles(); ++i) {
    const auto& d = Detalle<DetalleDetIntrac>(i);
    PorRegistro(i, [&] { EscribirRegistro(x, d); });
    periodo_ = vb::Trim(d.Periodo);
  }
  x.Linea(9, "</sum:SuministroLRDetOperacionIntracomunitaria>");
  CerrarSobre(x);
}

void SiiDetOperacionesIntra::EscribirRegistro(EscritorXml& x, const DetalleDetIntrac& d) const {
  x.Abrir(9, "sum:RegistroLRDetOperacionIntracomunitaria");
  EscribirPeriodoLiquidacion(x, "sum1", d.Ejercicio, d.Periodo);

  // El emisor se identifica con un NIF o con IDOtro, nunca con los dos: NIF cuando su tipo de
  // identificación no se puso o es NIF-IVA; IDOtro, con su propio tipo y el país en letras, para
  // los demás.
  x.Abrir(12, "sum:IDFactura");
  x.Abrir(17, "sum1:IDEmisorFactura");
  x.Hoja(21, "sum1:NombreRazon", TextoMaximo(d.IDFactura_IdEmisorNombreRazonSocial, 120, "IDFactura_IdEmisorNombreRazonSocial"));
  const int32_t tipoEmisor = Valor(d.IDFactura_IdEmisor_Otro_IDType);
  if (tipoEmisor == 0 || tipoEmisor == 2)
    x.Hoja(21, "sum1:NIF", NifMensaje(d.IDFactura_IdEmisorNIF, "IDFactura_IdEmisorNIF"));
  else
    EscribirIdOtro(x, "sum1", {21, 26, 26},
                   PaisEstadoMiembro(d.zOPT_IDFactura_IdEmisor_Otro_CodigoPais, "zOPT_IDFactura_IdEmisor_Otro_CodigoPais"),
                   tipoEmisor, d.IDFactura_IdEmisor_Otro_ID, true, "IDFactura_IdEmisor_Otro");
  x.Cerrar(17, "sum1:IDEmisorFactura");
  x.Hoja(17, "sum1:NumSerieFacturaEmisor", NumSerieMensaje(d.IDFactura_NumSerieFacturaEmisor, "IDFactura_NumSerieFacturaEmisor"));
  x.Hoja(17, "sum1:FechaExpedicionFacturaEmisor", FechaMensaje(d.IDFactura_FechaExpedicion_dd_mm_yyyy));
  x.Cerrar(12, "sum:IDFactura");

  // La contraparte, igual: NIF cuando su tipo no se puso; IDOtro en otro caso.
  x.Abrir(16, "sum:Contraparte");
  x.Hoja(20, "sum1:NombreRazon", TextoMaximo(LimpiarTexto(d.Contraparte_NombreRazon), 120, "Contraparte_NombreRazon"));
  const int32_t tipoContraparte = Valor(d.Contraparte_IdOtro_IdType);
  if (tipoContraparte == 0)
    x.Hoja(20, "sum1:NIF", NifMensaje(d.Contraparte_Nif, "Contraparte_Nif"));
  else
    EscribirIdOtro(x, "sum1", {20, 26, 24}, PaisEstadoMiembro(d.Contraparte_IdOtro_CodigoPais, "Contraparte_IdOtro_CodigoPais"),
                   tipoContraparte, d.Contraparte_IdOtro_ID, true, "Contraparte_IdOtro");
  x.Cerrar(16, "sum:Contraparte");

  x.Abrir(12, "sum:OperacionIntracomunitaria");
  x.Hoja(21, "sum1:TipoOperacion", Valor(d.OperacionesIntra_TipoOperacion) == 0 ? "A" : "B");
  x.Hoja(21, "sum1:ClaveDeclarado", Valor(d.OperacionesIntra_ClaveDeclarado) == 0 ? "D" : "R");
  const std::string estado = vb::Trim(d.OperacionesIntra_EstadoMiembro);
  if (!EsEstadoMiembro(estado))
    ErrorValor("OperacionesIntra_EstadoMiembro", "\"" + estado + "\" no es el código de un estado miembro");
  x.Hoja(21, "sum1:EstadoMiembro", estado);
  const std::string plazo = vb::Trim(d.zOPT_OperacionesIntra_PlazoOperacion);
  if (!plazo.empty()) {
    if (plazo.size() > 3 || plazo.find_first_not_of("0123456789") != std::string::npos)
      ErrorValor("zOPT_OperacionesIntra_PlazoOperacion", "el plazo \"" + plazo + "\" no son de una a tres cifras");
    x.Hoja(21, "sum1:PlazoOperacion", plazo);
  }
  x.Hoja(21, "sum1:DescripcionBienes",
         TextoMaximo(vb::Trim(d.OperacionesIntra_DescripcionBienes), 40, "OperacionesIntra_DescripcionBienes"));
  x.Hoja(21, "sum1:DireccionOperador",
         TextoMaximo(vb::Trim(d.OperacionesIntra_DireccionOperador), 120, "OperacionesIntra_DireccionOperador"));
  const std::string facturas = vb::Trim(d.zOPT_OperacionesIntra_FacturasODocumentacion);
  if (!facturas.empty())
    x.Hoja(21, "sum1:FacturasODocumentacion", TextoMaximo(facturas, 150, "zOPT_OperacionesIntra_FacturasODocumentacion"));
  const std::string referencia = vb::Trim(d.zOPT_OperacionesIntra_Referencia_Externa);
  if (!referencia.empty()) x.Hoja(21, "sum1:RefExterna", TextoMaximo(referencia, 60, "zOPT_OperacionesIntra_Referencia_Externa"));
  const std::string acuerdo = vb::Trim(d.zOPT_OperacionesIntra_NumRegistroAcuerdoFacturacion);
  if (!acuerdo.empty())
    x.Hoja(21, "sum1:NumRegistroAcuerdoFacturacion",
           TextoMaximo(acuerdo, 15, "zOPT_OperacionesIntra_NumRegistroAcuerdoFacturacion"));
  // Una entidad sucedida con nombre ha de llevar NIF (lo exige el esquema).
  const std::string sucedida = vb::Trim(d.zOPT_OperacionesIntra_Entidad_Sucedida_Nombre);
  if (!sucedida.empty())
    EscribirEntidadSucedida(x, "sum1:EntidadSucedida", 16, "sum1", 21, LimpiarTexto(sucedida),
                            vb::Trim(d.zOPT_OperacionesIntra_Entidad_Sucedida_Nif), "zOPT_OperacionesIntra_Entidad_Sucedida");
  if (Valor(d.zOPT_OperacionesIntra_RegPrevioGGEEoREDEMEoCompetencia) == 1)
    x.Hoja(16, "sum1:RegPrevioGGEEoREDEMEoCompetencia", "S");
  x.Cerrar(12, "sum:OperacionIntracomunitaria");
  x.Cerrar(9, "sum:RegistroLRDetOperacionIntracomunitaria");
}

DestinoMensaje SiiDetOperacionesIntra::Destino(const std::string& RutaXML) {
  DestinoMensaje d;
  if (!vb::Trim(RutaXML).empty()) d.ruta = RutaXML;
  else d.carpeta = Estado().RutaSii + TrozoRuta(periodo_, "El periodo del último registro") + "/";
  return d;
}

}  // namespace VxSIIGCol
