// Informe de la respuesta de cobros en metálico (ver la cabecera).
#include "otherbooks/InformeCobrosMetalico.h"

#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "submission/InformeDatosPresentados.h"
#include "ui/UiPort.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

namespace cobrosmetalico {

void InformeRespuestaCobrosMetalico(const std::string& listado, bool esAnulado, const ResultadoBaja& baja) {
  Programa& p = ElPrograma();
  const std::string formatos = "0,0,0,0,0";
  if (p.ModoAutomatico) {
    // El PDF toma el título; la copia archivada lleva "En" con mayúscula, como el adjunto de siempre.
    envio::GuardarInformePdf("Datos Presentados Cobros en Metálico", listado, kCabecerasInforme, formatos,
                             p.InformeAdjunto3, "Datos Presentados Cobros En Metálico");
    return;
  }
  if (!esAnulado) {
    UtilidadesHost().PrintListing(1, p.NombreFiscalEmpresa, listado, vb::FechaATexto(vb::Date()), kCabecerasInforme,
                                  formatos, "", "", 1, "");
    ui::MsgBox("Revise el informe de envio.", ui::vbInformation, "Velmorix SII");
    return;
  }
  // Una baja sólo se da por hecha cuando la agencia la aceptó y el registro quedó anulado; si no,
  // el usuario ve lo que contestó.
  if (baja.lineas > 0 && baja.rechazos.empty() && baja.inexistentes.empty() && baja.anuladas > 0) {
    ui::MsgBox("Registro de cobro en metálico anulado con éxito", ui::vbInformation, "Velmorix SII");
    return;
  }
  std::string texto;
  if (!baja.rechazos.empty())
    texto = "La agencia tributaria no ha anulado el registro de cobro en metálico.\r\n\r\n" + baja.rechazos;
  else if (!baja.inexistentes.empty())
    texto = "La agencia tributaria no ha anulado el registro de cobro en metálico: dice que no tiene ninguno vigente "
            "de este cliente con la identificación con que se declaró. Queda marcado como anulado en la tabla de "
            "estado; si no lo anuló antes, consulte en la agencia lo que tiene de este cliente.\r\n\r\n" +
            baja.inexistentes;
  else if (baja.lineas > 0)
    texto = "La agencia tributaria ha aceptado la baja, pero no se ha encontrado el registro de control del cliente "
            "para marcarlo anulado.";
  else
    texto = "La agencia tributaria no ha anulado el registro de cobro en metálico: la respuesta no trae el resultado "
            "de ningún registro.";
  ui::MsgBox(texto, ui::vbCritical, "Velmorix SII");
}

}  // namespace cobrosmetalico
