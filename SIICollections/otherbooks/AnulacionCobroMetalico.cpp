// Baja de un registro de cobro en metálico (ver la cabecera).
#include "otherbooks/AnulacionCobroMetalico.h"

#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/ControlCobrosMetalico.h"
#include "otherbooks/RespuestaCobrosMetalico.h"
#include "submission/EnvioMensaje.h"
#include "submission/EstadoEnvio.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace cobrosmetalico {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;
using vb::Variant;

constexpr const char* kTitulo = "Velmorix SII";
constexpr int32_t kBajaOpMetalicoAnual = 5;
constexpr int32_t kNoCensado = 7;

std::string Campo(HostTable& t, int16_t n) { return vb::CStr(t.Field(n, 0)); }

// Contraparte del registro declarado: con NIF, no censado (07) o con otra identificación.
void Contraparte(vb::Dispatch& d, HostTable& t) {
  const std::string tipo = Campo(t, 22);
  const std::string id = vb::Trim(Campo(t, envio::kNif));
  if (vb::Trim(tipo).empty()) {
    d.Escribir("CobrosMetalicoContraparte_Nif", Variant(id));
    return;
  }
  if (tipo == "07") {
    d.Escribir("zOPT_CobrosMetalicoContraparte_IdOtro_CodigoPais", Variant(std::string("ES")));
    d.Escribir("zOPT_CobrosMetalicoContraparte_IdOtro_IdType", Variant(kNoCensado));
  } else {
    // También el certificado de residencia (05): se dio de alta con su país, su tipo y su
    // identificador, y la baja ha de nombrarlo igual (como NIF no se encontraría).
    d.Escribir("zOPT_CobrosMetalicoContraparte_IdOtro_CodigoPais", Variant(Campo(t, 23)));
    d.Escribir("zOPT_CobrosMetalicoContraparte_IdOtro_IdType",
               Variant(static_cast<int32_t>(vb::Round(TextoANumero(std::string_view(tipo))))));
  }
  d.Escribir("zOPT_CobrosMetalicoContraparte_IdOtro_ID", Variant(id));
}

}  // namespace

void AnularCobroMetalico(ventana::FrmSII& v, const std::string& cuenta) {
  Programa& p = ElPrograma();
  // 1. Confirmación.
  if (ui::MsgBox("Este proceso anula el registro de cobro en metálico presentado en hacienda y es irreversible.\r\n\r\n"
                 "¿Seguro que desea continuar?",
                 ui::vbYesNo + ui::vbInformation, kTitulo) != ui::vbYes)
    return;
  // 2. Registro de control del cliente.
  HostTable t;
  if (!t.Open(envio::RutaTablaEstado(), "")) t.RecordCount();
  t.SetFilter(Filtro::Campo(envio::kLibroRegistro)
                  .Igual(std::string(kLibroControl))
                  .Y(Filtro::Campo(envio::kSerieFactura).Igual(cuenta)));
  t.MoveFirst();
  if (t.RecordCount() == 0) {
    ui::MsgBox("Ha ocurrido un error al intentar localizar el registro de cobro en metálico a anular. Audite los datos e "
               "intente de nuevo",
               ui::vbCritical, kTitulo);
    return;
  }
  // 3-4. Mensaje de baja en la carpeta de bajas de la librería.
  std::shared_ptr<vb::Dispatch> bajas = CrearObjeto("VxSIIGCol.SiiBajas");
  std::shared_ptr<vb::Dispatch> cabecera = bajas->Leer("Emisor").ComoObjeto();
  cabecera->Escribir("SiiNIF", Variant(p.NifEmpresa));
  cabecera->Escribir("SiiNombreRazon", Variant(p.NombreFiscalEmpresa));
  std::shared_ptr<vb::Dispatch> d = CrearObjeto("VxSIIGCol.DetalleBajas");
  d->Escribir("CobrosMetalicoContraparte_NombreRazon", Variant(vb::Trim(Campo(t, envio::kNombre))));
  d->Escribir("Ejercicio", Variant(vb::Trim(Campo(t, envio::kFechaDocumento))));
  d->Escribir("Periodo", Variant(vb::Trim(Campo(t, envio::kPeriodo))));
  Contraparte(*d, t);
  t.Close();
  bajas->Invocar("AñadirDetalle", {Variant(d)});
  p.RutaXmlGenerado = bajas->Invocar("ToXML", {Variant(kBajaOpMetalicoAnual), Variant(std::string()), Variant(false),
                                               Variant(p.RegimenSeleccionado)})
                          .ComoTexto();
  // 5-6. Sólo el fichero, o el envío con la respuesta al almacén en su modo de bajas.
  p.SoloFicheroActivo = vb::Val(LeerConfiguracion("Solofichero", p.NifEmpresa, "0", "SII")) != 0;
  if (p.SoloFicheroActivo) {
    ui::MsgBox("Se ha generado el fichero.\r\nRECUERDE QUE ESTA INFORMACIÓN NO ESTA PRESENTADA EN EL SERVIDOR DE LA "
               "AGENCIA TRIBUTARIA.",
               ui::vbInformation, kTitulo);
  } else {
    CuentaBajaEnCurso() = cuenta;
    try {
      envio::Enviar_Xml(static_cast<int16_t>(v.Libroregistro.indice), false, true, "");
    } catch (...) {
      CuentaBajaEnCurso().clear();
      throw;
    }
    CuentaBajaEnCurso().clear();
  }
  // 7. La pestaña a la vista, de nuevo.
  v.SSTab1_Click(v.pestana);
}

}  // namespace cobrosmetalico
