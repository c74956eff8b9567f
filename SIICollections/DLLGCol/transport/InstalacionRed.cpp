// Pone el transporte a disposición de los constructores de mensajes al cargarse el binario. Se
// enlaza como objeto suelto (no desde el archivo) en la librería compartida y en todo lo que
// enlaza vxsiigcol_static, para que siempre esté donde se envía.
#include "DLLGCol/builders/ServiciosRed.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/ModuloCer.h"

namespace VxSIIGCol {

namespace {

std::string EnviarMensaje(const std::string& ruta, int16_t indiceEnvio) {
  return M_Enviar_Xml(ruta, indiceEnvio, false, false);
}

struct InstalacionRed {
  InstalacionRed() { RedMensajes() = ServiciosRed{&Varios_CargarVersionSii, &EnviarMensaje}; }
} instalacion;

}  // namespace

}  // namespace VxSIIGCol
