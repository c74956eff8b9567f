// Mensaje de la declaración anual de cobros en metálico (ver la cabecera).
#include "otherbooks/MensajeCobrosMetalico.h"

#include "common/Auditoria.h"
#include "common/Configuracion.h"
#include "common/ConversionesTexto.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/CobroMetalico.h"
#include "shared/LogControl.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/StringBuilder.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace cobrosmetalico {

namespace {

using vb::Variant;

// Nivel a partir del cual un registro se queda fuera, y cómo lo dice el listado.
struct Exclusion {
  int32_t umbral;
  const char* final;
};

Exclusion ExclusionConfigurada() {
  const Programa& p = ElPrograma();
  if (p.ExcluirAvisos)
    return {1, " ha sido excluido al tener en la configuración el no presentar registros con avisos"};
  if (p.ExcluirErrores)
    return {2, " ha sido excluido al tener en la configuración el no presentar registros con errores"};
  return {3, " ha sido excluido al tener un error grave que impide su presentación"};
}

// Número del tipo de comunicación: la cifra que sigue a la "A" ("A0 Alta de…" -> 0).
int32_t TipoComunicacion(const std::string& texto) {
  const std::string cifra = vb::Mid(texto, 2, 1);
  if (cifra.size() != 1 || cifra[0] < '0' || cifra[0] > '9')
    vb::Raise(13, "No coinciden los tipos: el tipo de comunicación «" + texto + "» no lleva cifra", "VelmorixSII");
  return cifra[0] - '0';
}

void Detalle(vb::Dispatch& d, const COBROENMETALICOCOL& r) {
  d.Escribir("Ejercicio", Variant(r.OM01PeriodoLiquidacionEjercicio));
  d.Escribir("Periodo", Variant(r.OM02PeriodoLiquidacionPeriodo));
  d.Escribir("Contraparte_NombreRazon", Variant(r.OM03ContraparteNombreRazon));
  d.Escribir("zOPT_Contraparte_NIF_Representante", Variant(r.OM04ContraparteNIFRepresentante));
  d.Escribir("Contraparte_Nif", Variant(r.OM05ContraparteNombreNIF));
  d.Escribir("zOPT_Contraparte_IdOtro_CodigoPais", Variant(r.OM06ContraparteIDOtroCodigoPais));
  d.Escribir("zOPT_Contraparte_IdOtro_IdType",
             Variant(static_cast<int32_t>(vb::Round(TextoANumero(std::string_view(r.OM07ContraparteIDOtroIDType))))));
  d.Escribir("zOPT_Contraparte_IdOtro_ID", Variant(r.OM08ContraparteIDOtroID));
  d.Escribir("ImporteTotal", Variant(r.OM09ImporteTotal));
  d.Escribir("zOPT_Entidad_Sucedida_Nombre", Variant(r.OM10EntidadSucedidaNombreRazon));
  d.Escribir("zOPT_Entidad_Sucedida_Nif", Variant(r.OM11EntidadSucedidaNIF));
}

}  // namespace

bool Generar_XML_CobrosEnMetalico(ventana::FrmSII& v) {
  Programa& p = ElPrograma();
  bool resultado = false;
  long presentadas = 0;
  int linea = 0;
  try {
    // 1. Umbral.
    linea = 1;
    const Exclusion exclusion = ExclusionConfigurada();
    // 2. Cabecera, también sin registros.
    linea = 2;
    std::shared_ptr<vb::Dispatch> constructor = CrearObjeto("VxSIIGCol.SiiOpMetalicoAnual");
    std::shared_ptr<vb::Dispatch> cabecera = constructor->Leer("Emisor").ComoObjeto();
    cabecera->Escribir("SiiNombreRazon", Variant(p.NombreFiscalEmpresa));
    if (vb::UCase(vb::Left(p.NifEmpresa, 1)) == "K")
      cabecera->Escribir("Sii_OPT_NifRepresentante",
                         Variant(vb::Trim(LeerConfiguracion("NIFRepresentante", p.NifEmpresa, "", "SII"))));
    cabecera->Escribir("SiiNIF", Variant(p.NifEmpresa));
    cabecera->Escribir("SiiTipoComunicacion", Variant(TipoComunicacion(v.cbcomunicacion.texto)));
    cabecera->Escribir("zOPT_Empresa_Velmorix", Variant(p.RutaEmpresaActiva));
    // 3. Registros en el orden de la colección.
    linea = 3;
    vb::StringBuilder excluidos;
    vb::Collection& c = ColeccionCobrosMetalico();
    for (long i = 1; i <= c.Count(); ++i) {
      const COBROENMETALICOCOL& r = CobroEn(i);
      if (r.OM00EstadoRegistro < exclusion.umbral) {
        ++presentadas;
        std::shared_ptr<vb::Dispatch> d = CrearObjeto("VxSIIGCol.DetalleOpMetalicoAnual");
        Detalle(*d, r);
        constructor->Invocar("AñadirDetalle", {Variant(d)});
      } else {
        excluidos.Append("El registro de la cuenta " + r.OM13CuentaContable + " del cliente " +
                         r.OM03ContraparteNombreRazon + exclusion.final + "\r\n");
      }
    }
    // 4. Fichero (sin enviar), última ruta y auditoría.
    if (presentadas > 0) {
      linea = 41;
      const std::string carpeta = LeerConfiguracion("CLSII", "", UtilidadesHost().DataFolder("") + "SII/", "SII", "1", "");
      linea = 42;
      const std::string ruta =
          constructor->Invocar("ToXML", {Variant(carpeta), Variant(false), Variant(p.RegimenSeleccionado)}).ComoTexto();
      p.RutaXmlGenerado = ruta;
      linea = 43;
      GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + " Presentacion de Cobros Metalico Tipo comunicación " +
                          v.cbcomunicacion.texto,
                      0, "");
      resultado = ruta != "ERROR";
    }
    // 5. Listado de los excluidos, también cuando no entró ninguno.
    linea = 5;
    if (!vb::Trim(excluidos.Text()).empty())
      UtilidadesHost().PrintListing(5, "Incidencias en la presentación de cobros en metálico", excluidos.Text(),
                                    vb::FechaATexto(vb::Now()), "", "0", "", "", 1, "");
  } catch (const vb::VbError& e) {
    vb::Err().Desde(e);
    LogControl_RegistrarError("sii.xml.cobros_metalico.generate.failed", "sii.xml", "CobrosEnMetalico",
                              "Generar_XML_CobrosEnMetalico", "build-and-serialize", linea,
                              std::string("automatico=") + (p.ModoAutomatico ? "True" : "False") +
                                  "; presentadas=" + std::to_string(presentadas) +
                                  "; regimen_impositivo=" + std::to_string(p.RegimenSeleccionado));
    const vb::ErrObjeto& err = vb::Err();
    if (p.ModoAutomatico)
      p.RegistroErroresAutomatico.Append(std::to_string(err.Number) + ". " + err.Description + "\r\n");
    else
      ui::MsgBox(std::to_string(err.Number) + "\r\n\r\n" + err.Description + "\r\n\r\n" + err.Source, ui::vbCritical,
                 "Velmorix SII");
    vb::Err().Clear();
  }
  return resultado;
}

}  // namespace cobrosmetalico
