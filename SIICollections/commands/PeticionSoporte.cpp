// Petición al servicio de soporte (ver PeticionSoporte.h).
#include "commands/PeticionSoporte.h"

#include "common/Configuracion.h"
#include "common/CorreoInforme.h"
#include "common/CuentaCorreo.h"
#include "common/Programa.h"
#include "mainwindow/DeclaracionVeriFactu.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"

namespace ventana {

namespace {
constexpr const char* kTitulo = "Velmorix SII";
constexpr const char* kProducto = "VelmorixSII";
}  // namespace

void AbrirPeticionSoporte(const std::string& codigo, const std::string& producto) {
  const Programa& p = ElPrograma();
  ui::PeticionSoporte peticion;
  // Code "99" is titled as quality control; every other code as a support request.
  peticion.titulo = codigo == "99" ? "Control de calidad" : "Petición de soporte";
  peticion.codigo = codigo;
  // A blank product falls back to kProducto; otherwise the trimmed value is used.
  peticion.producto = vb::Trim(producto).empty() ? kProducto : vb::Trim(producto);
  peticion.version = VersionPrograma();
  const std::string nombre = vb::Trim(p.NombreFiscalEmpresa), nif = vb::Trim(p.NifEmpresa);
  peticion.empresa = nif.empty() ? nombre : nombre + " (NIF " + nif + ")";
  peticion.destinatario = vb::Trim(LeerConfiguracion(kAjusteCorreoSoporte, kSeccionCorreo, kCorreoSoporteDefecto, "SII"));
  // A setting that is present but blank also falls back to the default address.
  if (peticion.destinatario.empty()) peticion.destinatario = kCorreoSoporteDefecto;
  // The subject is fixed before the dialog opens, so edits made in the dialog do not change it.
  const std::string asunto = "Petición " + codigo + " " + peticion.producto + " " + peticion.version +
                             (nif.empty() ? std::string() : " " + nif);
  // El diálogo vuelve con lo escrito hasta que se envía o se cancela.
  while (ui::Ui().MostrarPeticionSoporte(peticion) == ui::AccionSoporte::Enviar) {
    // Blank text is not sent; the user is warned and the dialog reopens.
    if (vb::Trim(peticion.texto).empty()) {
      ui::MsgBox("Escriba qué necesita antes de enviar la petición.", ui::vbExclamation, kTitulo);
      continue;
    }
    if (EnviarCorreoPeticionSoporte(peticion.destinatario, asunto, ui::TextoPeticionSoporte(peticion))) {
      ui::MsgBox("La petición se ha enviado a " + peticion.destinatario + ".", ui::vbInformation, kTitulo);
      return;
    }
    ui::MsgBox("No se ha podido enviar la petición por correo (revise la cuenta de correo de la configuración).\r\n\r\n"
               "Cópiela con el botón «Copiar» y envíela usted a " + peticion.destinatario + ".",
               ui::vbExclamation, kTitulo);
  }
}

}  // namespace ventana
