// Lectura de los ajustes de red; un número que no se entiende vale lo de por omisión.
#include "DLLGCol/transport/AjustesTransporte.h"

#include "hostutilities/HostUtilities.h"
#include "net/Direcciones.h"
#include "vb/Formato.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

// Reads the transport settings from the host's settings store on each call, so each value falls
// back to its default: both wait times in whole seconds, the list of allowed servers, and the
// trimmed update server.
static std::string Leer(const char* clave, const char* defecto) {
  return UtilidadesHost().GetSetting(clave, kSeccionTransporte, defecto, kProgramaAjustes);
}

static long Segundos(const char* clave, const char* defecto) {
  auto n = vb::TextoANumeroEs(vb::Trim(Leer(clave, defecto)));
  // A text that does not parse or is outside 1 to 86400 seconds (one day) takes the default
  // instead, so "0" or "abc" for SegundosConexion gives 30.
  if (!n || *n < 1 || *n > 86400) n = vb::TextoANumeroEs(defecto);
  return static_cast<long>(*n);
}

AjustesTransporte LeerAjustesTransporte() {
  AjustesTransporte a;
  a.segundosConexion = Segundos(kAjusteSegundosConexion, kDefectoSegundosConexion);
  a.segundosRespuesta = Segundos(kAjusteSegundosRespuesta, kDefectoSegundosRespuesta);
  a.permitidos = red::ListaServidores(Leer(kAjusteServidoresPermitidos, kDefectoServidoresPermitidos));
  a.servidorActualizaciones = vb::Trim(Leer(kAjusteServidorActualizaciones, kDefectoServidorActualizaciones));
  return a;
}

}  // namespace VxSIIGCol
