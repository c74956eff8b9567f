/*
 * Builds the message for the selected register book and either sends it or only writes the file.
 * ComprobacionPreviaGenerar runs first: it may ask for a confirmation and may switch the process
 * to file-only. GenerarYEnviar then checks the dates and the tab, creates the month folder and
 * stores a provisional name in RutaXmlGenerado. Construir picks the book's builder, and a message
 * whose path is unchanged or whose file is missing is discarded. The state they share is the
 * program singleton, and in unattended mode notices go to the logs instead of message boxes.
 */
#include "commands/GeneracionEnvio.h"

#include <filesystem>

#include "common/Configuracion.h"
#include "shared/CrearDirectorio.h"
#include "common/Documentos.h"
#include "common/FacturasFuera.h"
#include "common/IdUnico.h"
#include "common/Programa.h"
#include "files/Rutas.h"
#include "hostutilities/HostUtilities.h"
#include "issued/GeneracionEmitidas.h"
#include "commands/DespachadorOrdenes.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/MensajeCobrosMetalico.h"
#include "otherbooks/MensajesLibrosRejilla.h"
#include "receivedmessages/GeneracionRecibidas.h"
#include "submission/EnvioMensaje.h"
#include "submission/EstadoEnvio.h"
#include "submission/RegistroDocumentos.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace ventana {

namespace {

constexpr const char* kTitulo = "Velmorix SII";
constexpr const char* kNoDisponibleActualmente = "Esta opción no esta disponible actualmente";

// Constructor del libro; true si escribió un mensaje.
bool Construir(FrmSII& v) {
  Programa& p = ElPrograma();
  const int libro = v.Libroregistro.indice;
  // Only decides whether a notice is shown for books 2, 7 and 8; those books return false either
  // way.
  const bool ivaRegimen1 = p.EsEmpresaIVA && p.RegimenSeleccionado == 1;
  // Indexes 0, 1 and 3–6 reach a builder; 2, 7, 8 and any other index produce no message.
  switch (libro) {
    case 0:
      return GenerarEmitidasXML(vb::Trim(v.Libroregistro.texto), v.cbcomunicacion.texto);
    case 2:
      if (ivaRegimen1) ui::MsgBox(kNoDisponibleActualmente, ui::vbInformation, kTitulo);
      return false;
    case 3:
      return otroslibros::Generar_XML_DetOperacionesIntra_IVA(v);
    case 7:
    case 8:
      // Unlike book 2, the notice for 7 and 8 is not shown in unattended mode.
      if (ivaRegimen1 && !p.ModoAutomatico) ui::MsgBox(kNoDisponibleActualmente, ui::vbInformation, kTitulo);
      return false;
    case 1: {
      // Recibidas: en "Incorrecto" cada fila se registra en cuanto su factura entra en el mensaje.
      recibidas::VentanaMensajeRecibidas vr{v.FX1, v.pestana, v.cbcomunicacion.texto, vb::Trim(v.Libroregistro.texto),
                                     [](const std::string& id, int fila) {
                                       // Called per row as its invoice enters the message; the row
                                       // is narrowed to int16_t.
                                       envio::Graba_documentos(id, static_cast<int16_t>(fila));
                                     }};
      return recibidas::GenerarMensajeRecibidas(vr, v.Text1[0], v.SoloUnRegimen.visible);
    }
    case 4: return cobrosmetalico::Generar_XML_CobrosEnMetalico(v);
    case 5: return otroslibros::Generar_XML_Cobros_Criterio_Caja(v);
    case 6: return otroslibros::Generar_XML_Pagos_Criterio_Caja(v);
    default: return false;
  }
}

// Function-local static that starts at zero on first use and is never reset, so it counts for the
// whole process.
int& Envios() {
  static int n = 0;
  return n;
}

}  // namespace

int EnviosEmpezados() { return Envios(); }
void AnotarEnvioEmpezado() { ++Envios(); }

// The year is appended with no separator, so carpetaSII must already end in one. Example:
// "C:\SII\" with "15/03/2024" gives "C:\SII\2024\03\"; with an unreadable date in July it gives
// "C:\SII\07\".
std::string CarpetaMesMensaje(const std::string& carpetaSII, const std::string& primeraFecha) {
  std::string carpeta = carpetaSII;
  if (const auto f = vb::TextoAFecha(vb::Trim(primeraFecha)))
    carpeta += std::to_string(f->Anio()) + "\\" + vb::FormatoNumero(f->Mes(), "00");
  else carpeta += vb::FormatoNumero(vb::Date().Mes(), "00");
  if (carpeta.empty() || (carpeta.back() != '\\' && carpeta.back() != '/')) carpeta += "\\";
  return carpeta;
}

bool ComprobacionPreviaGenerar(FrmSII& v) {
  Programa& p = ElPrograma();
  // A missing setting reads as "0", and unattended runs never ask.
  if (!p.ModoAutomatico && vb::Trim(LeerConfiguracion("RegPrevioGGEEoREDEME", p.NifEmpresa, "0", "SII")) == "1") {
    const std::string texto =
        "Tiene en la configuración marcada la opción de registros de facturación con dificultades para enviarse en "
        "plazo por no tener constancia del cambio de condición a GGEE, de la inclusión en REDEME o de un cambio en "
        "la competencia inspectora.\r\n\r\n¿Está seguro de querer continuar y presentar los registros con dicha "
        "marca?";
    // The default button is No, so pressing Enter cancels the order.
    if (ui::MsgBox(texto, ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2, kTitulo) == ui::vbNo) return false;
  }
  // The check ignores case. SoloFicheroActivo is not reset here, so it stays on for later orders.
  if (!p.SoloFicheroActivo && vb::UCase(v.Cbcertificados.texto) == "SIN CERTIFICADO") {
    p.SoloFicheroActivo = true;
    const std::string aviso = "No se puede presentar en hacienda sin un certificado válido, sólo se generará el fichero";
    if (p.ModoAutomatico) p.RegistroErroresAutomatico.Append("Generar Fichero\t0002. " + aviso + "\r\n");
    else ui::MsgBox(aviso, ui::vbInformation, kTitulo);
  }
  return true;
}

void GenerarYEnviar(FrmSII& v, const std::function<void()>& trasEnvio) {
  Programa& p = ElPrograma();
  // 3. Fechas.
  if (!p.ModoAutomatico && (vb::Trim(v.Text1[0]).empty() || vb::Trim(v.Text1[1]).empty())) {
    ui::MsgBox("Fechas incorrectas", ui::vbCritical, kTitulo);
    return;
  }
  // 4. Pestaña.
  if (v.pestana == 1) {
    if (!p.ModoAutomatico) {
      ui::MsgBox("Las facturas Correctas no se pueden volver a Enviar", ui::vbInformation, kTitulo);
      return;
    }
    const vb::ErrObjeto& e = vb::Err();
    p.RegistroEjecucion.Append("Formulario Principal\t" + std::to_string(e.Number) + ". " + e.Description + "\r\n");
  } else if ((v.pestana == 3 || v.pestana == 4) && !p.ModoAutomatico) {
    ui::MsgBox("Desde esta pestaña no se pueden volver a enviar facturas. Seleccione Pendientes de enviar o "
               "Incorrectas.",
               ui::vbInformation, "SII");
    return;
  }
  // 5. Carpetas y nombre provisional.
  const std::string carpetaMes = CarpetaMesMensaje(p.CarpetaSII, v.Text1[0]);
  CrearDirectorio(carpetaMes);
  CrearDirectorio(UtilidadesHost().DataFolder() + "SII\\");
  // The name is made of the month folder, NIF, book text, the first two characters of the
  // communication type and a unique id. Each builder that succeeds is expected to replace
  // RutaXmlGenerado with its real output.
  const std::string provisional = carpetaMes + vb::Trim(p.NifEmpresa) + "_" + vb::Trim(v.Libroregistro.texto) + "_" +
                                  vb::Left(v.cbcomunicacion.texto, 2) + "_" + GenerarIdUnico() + ".xml";
  p.RutaXmlGenerado = provisional;
  // 6-7. Constructor del libro.
  p.FilasFueraDelMensaje.clear();
  // Every return from here on clears esperando again; the earlier returns happen before it is set.
  v.esperando = true;
  bool generado = Construir(v);
  // Sólo se envía un mensaje que el constructor escribió de verdad: ni el nombre provisional ni
  // un fichero que ya no está.
  if (generado && (p.RutaXmlGenerado == provisional || !std::filesystem::exists(rutas::Resolver(p.RutaXmlGenerado)))) {
    generado = false;
    const std::string linea = "El mensaje de " + vb::Trim(v.Libroregistro.texto) +
                              " no se escribió: no se envía nada (" + p.RutaXmlGenerado + ")";
    if (p.ModoAutomatico) p.RegistroErroresAutomatico.Append("Generar Fichero\t" + linea + "\r\n");
    else ui::MsgBox(linea, ui::vbCritical, kTitulo);
    sinpresentar::AnotarLibroSinPresentar(vb::Trim(v.Libroregistro.texto), "su mensaje no se escribió");
  }
  // 9.
  if (!generado) {
    v.esperando = false;
    return;
  }
  // File-only mode registers no rows, does not raise the send counter and never runs trasEnvio.
  if (p.SoloFicheroActivo) {
    // 10. Sólo el fichero.
    sinpresentar::AnotarLibroSinPresentar(vb::Trim(v.Libroregistro.texto),
                                          "sólo se generó el fichero, sin certificado para enviarlo");
    if (!p.ModoAutomatico) {
      const std::string pregunta =
          "Se ha generado el fichero.\r\n\r\nRECUERDE QUE ESTA INFORMACIÓN NO ESTA PRESENTADA EN EL SERVIDOR DE LA "
          "AGENCIA TRIBUTARIA.\r\n\r\n            ¿Desea visualizar el fichero XML Generado?";
      if (ui::MsgBox(pregunta, ui::vbYesNo + ui::vbInformation, kTitulo) == ui::vbYes) AbrirDocumento(p.RutaXmlGenerado);
    }
  } else {
    // 11. Registro de las filas (salvo emitidas y cobros en metálico), envío y respuesta.
    const int libro = v.Libroregistro.indice;
    // Sin sus documentos registrados no se envía: la respuesta no tendría dónde grabarse.
    if (libro != 0 && libro != 4 && !envio::Graba_documentos("", 0)) {
      ++envio::ElEstadoEnvio().enviosSinVeredicto;
      sinpresentar::AnotarLibroSinPresentar(vb::Trim(v.Libroregistro.texto),
                                            "sus documentos no se pudieron registrar en la tabla de estado");
      v.SSTab1_Click(v.pestana);
      v.esperando = false;
      return;
    }
    // Raised before Enviar_Xml, so the counter already shows the send as started even if
    // Enviar_Xml throws.
    AnotarEnvioEmpezado();
    envio::Enviar_Xml(static_cast<int16_t>(libro), false, false, "");
    if (trasEnvio) {
      // Only VbError is caught: it is copied into Err and reported, and the refresh still runs.
      // Other exceptions propagate past the refresh.
      try {
        trasEnvio();
      } catch (const vb::VbError& e) {
        vb::Err().Desde(e);
        v.InformarError("Formulario Principal", false);
      }
    }
  }
  // 12. Refresco.
  v.SSTab1_Click(v.pestana);
  v.esperando = false;
}

}  // namespace ventana
