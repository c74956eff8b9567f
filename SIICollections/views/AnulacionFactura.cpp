// Baja en la Agencia de una factura ya presentada.
#include "views/AnulacionFactura.h"

#include "com/Dispatch.h"
#include "common/Auditoria.h"
#include "common/AvisoErrorComun.h"
#include "common/Configuracion.h"
#include "common/CrearObjeto.h"
#include "common/Programa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "mainwindow/FrmSII.h"
#include "submission/EnvioMensaje.h"
#include "submission/EstadoEnvio.h"
#include "ui/Formularios.h"
#include "ui/UiPort.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Texto.h"
#include "vb/Variant.h"
#include "vb/VbError.h"
#include "views/TablasEmpresa.h"
#include "views/PasosVista.h"

namespace vistas {

namespace {

using hosttable::Filtro;
using hosttable::HostTable;

// Line break used inside the message box texts.
const std::string kSalto = "\r\n";

void Caja(const std::string& texto, int icono) { ui::MsgBox(texto, icono, "Velmorix SII"); }

}  // namespace

void AnularFactura(ventana::FrmSII& v) {
  Programa& p = ElPrograma();
  ventana::Rejilla& g = v.FX1;
  vb::PasoAPaso paso = PasosConAviso();
  const int fila = g.RowSel;
  // A row or column outside the grid gives an empty string instead of reading past its bounds.
  auto celda = [&](int c) { return fila < g.Rows() && c < g.Cols() ? g.TextMatrix(fila, c) : std::string(); };
  // 1-3. Datos de la fila, pestaña y fila elegida.
  const std::string numero = celda(8), nif = celda(1), serie = celda(9);
  if (v.pestana == 0 || v.pestana == 4 || v.pestana == 5) {
    Caja("Este proceso anula una factura presentada en hacienda." + kSalto +
             "Sólo puede realizarse desde las pestañas 'Correcto, Incorrecto y Aceptado con Errores'",
         ui::vbCritical);
    return;
  }
  // Row 0 is the grid's header row, so it means no invoice is chosen.
  if (g.Row == 0) {
    Caja("Debe seleccionar un registro a Anular", ui::vbCritical);
    return;
  }
  // 4. Factura ya declarada en una liquidación: no se anula. La serie puede estar en cualquier
  // parte del campo (casarla entera dejaría anular una factura ya liquidada).
  HostTable libro;
  bool liquidada = false;
  paso(40, [&] {
    AbrirLibroIva(libro);
    // Book lines are matched by the SII id in column 0 and by the invoice number. NIF and serie
    // narrow the match only when the grid has them, so an empty cell widens the search instead of
    // excluding every line.
    Filtro f = Filtro::Campo(libroiva::kIdSii).Igual(celda(0)).Y(Filtro::Campo(libroiva::kFactura).Igual(numero));
    if (!vb::Trim(nif).empty()) f = f.Y(Filtro::Campo(libroiva::kNif).Igual(nif));
    if (!vb::Trim(serie).empty()) f = f.Y(Filtro::Campo(libroiva::kSerie).Contiene(vb::Trim(serie)));
    libro.SetFilter(f);
    // Only the current record's field 97 is read. The value "3" stops the process with the
    // liquidation message below.
    liquidada = vb::Trim(vb::CStr(libro.Field(97))) == "3";
  });
  if (liquidada) {
    Caja("Factura ya presentada en las liquidaciones de IVA/IGIC" + kSalto +
             "ESTA FACTURA HA SIDO DECLARADA EN EL MODELO DE LIQUIDACIÓN DE IVA/IGIC POR TANTO NO PUEDE ELIMINARSE DE LA "
             "CONTABILIDAD NI DEL SII.",
         ui::vbInformation);
    return;
  }
  // 5-6. Confirmación y motivo.
  if (ui::MsgBox("Este proceso anula la factura presentada en hacienda y es irreversible." + kSalto +
                     "¿Seguro que desea continuar?",
                 ui::vbYesNo + ui::vbInformation, "Velmorix SII") != ui::vbYes)
    return;
  ui::FormularioOpciones motivoDialogo;
  motivoDialogo.AddField("añada motivo de la baja", 69, 99, "");
  motivoDialogo.Show();
  // The motive is used only in the audit text, and an empty answer is accepted.
  const std::string motivo = motivoDialogo.FieldText(1);

  // 8. Sólo emitidas (0) y recibidas (1).
  const int libroIndice = v.Libroregistro.indice;
  // Any other book index leaves here without building or sending anything. It leaves before the
  // previous message path is cleared and before the tab is reloaded.
  if (libroIndice != 0 && libroIndice != 1) return;

  // Sólo se envía el mensaje construido aquí: se olvida el de una orden anterior.
  p.RutaXmlGenerado.clear();
  std::string ruta;
  paso(70, [&] {
    // 7, 9-10. Registro de la baja, cabecera y mensaje.
    auto constructor = CrearObjeto("VxSIIGCol.SiiBajas");
    auto detalle = CrearObjeto("VxSIIGCol.DetalleBajas");
    // The fiscal year sent is the year of the date in column 2. For emitidas, the same date is
    // sent as the issue date.
    const vb::Fecha fechaRegistro = vb::CDate(vb::Variant(celda(2)));
    detalle->Escribir("Ejercicio", vb::Variant(std::to_string(fechaRegistro.Anio())));
    detalle->Escribir("Periodo", vb::Variant(celda(11)));
    if (libroIndice == 0) {
      detalle->Escribir("EmitidasEmisor_NIF", vb::Variant(p.NifEmpresa));
      detalle->Escribir("EmitidasEmisor_FechaExpedicion_dd_mm_yyyy", vb::Variant(fechaRegistro));
      std::string numeroBaja = numero;
      // For an F4 invoice with matching book lines, the number sent joins the serie, the extended
      // number and the part of the group field before '|'. For example, serie "A", extended "7"
      // and range "100|200" give "A 7 100". Without book lines, the grid number is kept.
      if (celda(12) == "F4" && libro.RecordCount() > 0) {
        libro.MoveFirst();
        const std::string rango = vb::CStr(libro.Field(libroiva::kGrupo, 6));
        const size_t barra = rango.find('|');
        numeroBaja = vb::Trim(vb::Trim(vb::CStr(libro.Field(libroiva::kSerie))) + " " +
                              vb::Trim(vb::CStr(libro.Field(libroiva::kFacturaExtendida))) + " " +
                              vb::Trim(barra == std::string::npos ? rango : rango.substr(0, barra)));
      }
      detalle->Escribir("EmitidasEmisor_NumSerieFacturaEmisor", vb::Variant(numeroBaja));
    } else {
      detalle->Escribir("RecibidasEmisor_FechaExpedicion_dd_mm_yyyy", vb::Variant(vb::CDate(vb::Variant(celda(4)))));
      std::string pais;
      bool hallado = false;
      {
        HostTable estados;
        // The state table is searched by number, book, the first three characters of the
        // communication combo and NIF. Field 23 of the first match supplies the country.
        if (estados.Open(envio::RutaTablaEstado())) {
          estados.SetFilter(Filtro::Campo(envio::kNumeroFactura)
                                .Igual(numero)
                                .Y(Filtro::Campo(envio::kLibroRegistro).Igual(vb::UCase(v.Libroregistro.texto)))
                                .Y(Filtro::Campo(envio::kTipoComunicacion).Igual(vb::Trim(vb::Left(v.cbcomunicacion.texto, 3))))
                                .Y(Filtro::Campo(envio::kNif).Igual(nif)));
          hallado = estados.RecordCount() > 0;
          if (hallado) pais = vb::Trim(vb::CStr(estados.Field(23)));
        }
      }
      const std::string tipoId = vb::Trim(celda(15));
      auto otro = [&](int tipo, const std::string& codigoPais) {
        detalle->Escribir("zOPT_RecibidasEmisor_IdOtro_IdType", vb::Variant(static_cast<int32_t>(tipo)));
        detalle->Escribir("zOPT_RecibidasEmisor_IdOtro_CodigoPais", vb::Variant(codigoPais));
        detalle->Escribir("zOPT_RecibidasEmisor_IdOtro_ID", vb::Variant(nif));
      };
      // Id types 03, 04 and 06 take the stored country, which is empty when no record matched, and
      // std::stoi turns "04" into 4. Types 05 and 07 are sent with "ES". Otherwise a stored
      // country other than ES sends type 2, and a matched record with no foreign country sends the
      // plain NIF. When nothing matched and the type is none of these, no issuer id is written.
      if (tipoId == "03" || tipoId == "04" || tipoId == "06") otro(std::stoi(tipoId), pais);
      else if (tipoId == "05" || tipoId == "07") otro(std::stoi(tipoId), "ES");
      else if (hallado && !pais.empty() && pais != "ES") otro(2, pais);
      else if (hallado) detalle->Escribir("RecibidasEmisor_Nif", vb::Variant(nif));
      detalle->Escribir("RecibidasEmisor_NumSerieFacturaEmisor", vb::Variant(numero));
      detalle->Escribir("RecibidasEmisor_NombreRazon", vb::Variant(celda(3)));
    }
    auto cabecera = constructor->Leer("Emisor").ComoObjeto();
    cabecera->Escribir("SiiNIF", vb::Variant(p.NifEmpresa));
    cabecera->Escribir("SiiNombreRazon", vb::Variant(p.NombreFiscalEmpresa));
    constructor->Invocar("AñadirDetalle", {vb::Variant(detalle)});
    // The book index selects the kind of message. The call returns a path, or "ERROR" or empty
    // when building failed.
    ruta = constructor->Invocar("ToXML", {vb::Variant(static_cast<int32_t>(libroIndice)), vb::Variant(std::string()),
                                          vb::Variant(false), vb::Variant(p.RegimenSeleccionado)})
               .ComoTexto();
  });
  // The book is closed only here because the F4 branch above still reads its filtered records.
  libro.Close();
  if (ruta.empty() || ruta == "ERROR") {
    // Sin mensaje nuevo no se envía nada: tampoco un fichero de una orden anterior.
    Caja("No se ha podido generar el mensaje de baja de la factura " + numero + ". No se ha enviado nada a la Agencia.",
         ui::vbExclamation);
  } else {
    // The path is stored only here, so a failed build leaves it cleared and no file from an
    // earlier order can be sent.
    p.RutaXmlGenerado = ruta;
    // 11. Auditoría.
    paso(110, [&] {
      GrabarAuditoria("Procesos\\" + v.Libroregistro.texto + ": Se anula factura que está en el apartado " +
                      v.rotulosPestanas[static_cast<size_t>(v.pestana)] + " con Nº Factura " + numero + ". Motivo: " + motivo);
    });
    // 12. Sólo fichero o envío.
    p.SoloFicheroActivo = vb::Val(LeerConfiguracion("Solofichero", p.NifEmpresa, "0", "SII")) != 0;
    if (p.SoloFicheroActivo) {
      Caja("Se ha generado el fichero." + kSalto +
               "RECUERDE QUE ESTA INFORMACIÓN NO ESTA PRESENTADA EN EL SERVIDOR DE LA AGENCIA TRIBUTARIA.",
           ui::vbInformation);
    } else {
      // La baja es un envío propio: nada registrado antes se deshace si falla.
      envio::ElEstadoEnvio().ListaIdsPendientes.Clear();
      // This runs only after a successful build has stored the path above.
      paso(120, [&] { envio::Enviar_Xml(static_cast<int16_t>(libroIndice), false, true, ""); });
    }
  }
  // 13. La pestaña se recarga en todos los casos.
  v.SSTab1_Click(v.pestana);
}

}  // namespace vistas
