/*
 * Writes the report text to a file in the work folder and opens it for the user, then shows a
 * fixed warning box. In automatic mode it only adds one fixed warning line to AvisosVerInforme,
 * which is a function-local static, so the lines pile up across calls.
 */
#include "receivedmessages/AvisoReferenciaCatastral.h"

#include "common/Documentos.h"
#include "common/Programa.h"
#include "files/FicheroAtomico.h"
#include "hostutilities/HostUtilities.h"
#include "ui/UiPort.h"
#include "vb/Cp1252.h"
#include "vb/Texto.h"
#include "vb/VbError.h"

namespace recibidas {

namespace {
constexpr const char* kAviso =
    "Existen documentos relacionados con Inmuebles que no tienen Referencia Catastral Declarada. Revise el documento y "
    "corrijalos antes de enviarlos.";
}

vb::StringBuilder& AvisosVerInforme() {
  static vb::StringBuilder avisos;
  return avisos;
}

void Ver_Informe(const std::string& texto) {
  const Programa& p = ElPrograma();
  if (p.ModoAutomatico) {
    // The line is added even when texto is blank, and the text itself is not kept.
    AvisosVerInforme().Append("Ver Informe" + vb::vbTab + "0001. " + kAviso + vb::vbCrLf);
    return;
  }
  // In interactive mode, blank or all-space text shows nothing and writes no file.
  if (vb::Trim(texto).empty()) return;
  // Cada fallo se avisa y el paso siguiente sigue: el documento se abre y la caja sale igual.
  vb::PasoAPaso paso([](int) {
    const vb::ErrObjeto& e = vb::Err();
    const std::string dos = vb::vbCrLf + vb::vbCrLf;
    ui::MsgBox(std::to_string(e.Number) + dos + e.Description + dos + e.Source, ui::vbCritical, "Velmorix SII");
  });
  std::string ruta;
  paso(1, [&] { ruta = UtilidadesHost().WorkFilePath("SinReferenciaCatastral.txt"); });
  // The UTF-8 text is converted to Windows-1252 before it is written.
  paso(2, [&] { rutas::EscribirFicheroAtomico(ruta, vb::Utf8ACp1252(texto)); });
  paso(3, [&] { AbrirDocumento(ruta, ""); });
  ui::MsgBox(kAviso, ui::vbOKOnly + ui::vbInformation, "Velmorix SII");
}

}  // namespace recibidas
