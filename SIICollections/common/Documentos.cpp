// Apertura de documentos y programas.
#include "common/Documentos.h"

#include <unistd.h>

#include "common/AvisoErrorComun.h"
#include "files/Rutas.h"
#include "ui/UiPort.h"
#include "vb/VbError.h"

namespace {

// A destination is an address if it contains a scheme separator anywhere or starts with "mailto:"
// (rfind from position 0 only checks the start). Addresses skip path resolution and the existence
// check.
bool EsDireccion(const std::string& destino) {
  return destino.find("://") != std::string::npos || destino.rfind("mailto:", 0) == 0;
}

// The checks run in order. An empty destination gives 2, and an address goes straight to the
// desktop. Any other destination is resolved, and if the path does not exist the result is 2. An
// existing regular file with execute permission, or any destination given parameters, is started
// as a program; folders and documents go to the associated application.
int32_t Abrir(const std::string& destino, const std::string& parametros) {
  if (destino.empty()) return kAperturaSinFichero;
  if (EsDireccion(destino)) return ui::Ui().AbrirDocumento(destino) ? kAperturaCorrecta : kAperturaFallida;
  const std::string ruta = rutas::Resolver(destino);
  if (!rutas::Existe(ruta)) return kAperturaSinFichero;
  const bool programa = rutas::EsFichero(ruta) && ::access(ruta.c_str(), X_OK) == 0;
  bool abierto = (programa || !parametros.empty()) ? ui::Ui().IniciarPrograma(ruta, PartirParametros(parametros))
                                                   : ui::Ui().AbrirDocumento(ruta);
  return abierto ? kAperturaCorrecta : kAperturaFallida;
}

}  // namespace

// Quotes switch grouping on and off and are dropped from the text. Runs of blanks produce no empty
// arguments. For example, -f "mi fichero" x gives the three arguments -f, mi fichero and x.
std::vector<std::string> PartirParametros(const std::string& parametros) {
  std::vector<std::string> argumentos;
  std::string actual;
  bool hay = false;
  bool comillas = false;
  for (char c : parametros) {
    if (c == '"') {
      comillas = !comillas;
      // Marking a quote as content means a pair of quotes yields an argument even when empty: a ""
      // b gives three arguments, the middle one empty.
      hay = true;
    } else if (c == ' ' && !comillas) {
      if (hay) argumentos.push_back(actual);
      actual.clear();
      hay = false;
    } else {
      actual += c;
      hay = true;
    }
  }
  if (hay) argumentos.push_back(actual);
  return argumentos;
}

std::string TextoPaginaNoAbierta(const std::string& direccion) {
  return "No se ha podido abrir la página en el navegador.\r\n\r\nPuede abrirla usted copiando su dirección:\r\n" +
         direccion;
}

// If Abrir throws, the step handler shows the common error box and the result stays 0.
int32_t AbrirDocumento(const std::string& destino, const std::string& parametros) {
  int32_t resultado = 0;
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  paso(1, [&] { resultado = Abrir(destino, parametros); });
  // Sin navegador (o si no pudo abrirla) la orden no se queda en nada: se dice y se da la dirección.
  if (resultado == kAperturaFallida && EsDireccion(destino))
    ui::MsgBox(TextoPaginaNoAbierta(destino), ui::vbExclamation, "Velmorix SII");
  return resultado;
}

int32_t AbrirDocumentoSinAviso(const std::string& destino, const std::string& parametros) {
  int32_t resultado = 0;
  // Sin manejador a propósito: la ventana principal arranca así los programas del paquete; el
  // fallo tampoco queda pendiente para quien llama.
  const vb::ErrObjeto errorPrevio = vb::Err();
  vb::PasoAPaso paso(nullptr);
  paso(1, [&] { resultado = Abrir(destino, parametros); });
  // Restoring the saved object replaces whatever the failed step left in Err, so the caller sees
  // the error state it had before the call; a failure then shows only as a result of 0.
  vb::Err() = errorPrevio;
  return resultado;
}
