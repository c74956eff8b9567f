// Provisional hasta que llegue el transporte: las operaciones de certificados, envío y tabla de
// direcciones fallan con un error claro. Este fichero desaparece al unir el transporte.
#include "DLLGCol/transport/Certificados.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "vb/VbError.h"

namespace VxSIIGCol {

namespace {
[[noreturn]] void Pendiente(const char* operacion) {
  vb::Raise(vb::errLlamadaNoValida, std::string(operacion) + ": el transporte aún no está disponible", "VxSIIGCol");
}
}  // namespace

std::string LeerCertificados(const std::string&, int) { Pendiente("LeerCertificados"); }
void EstablecerCertificadoActivo(const std::string&) { Pendiente("CertificadoActivo"); }
void Varios_EstablecerRutaSii(const std::string&) { Pendiente("RutaSii"); }
std::string Enviar_SII(const std::string&, int16_t) { Pendiente("Enviar_SII"); }
void CargarUrlsEnvio(int32_t) { Pendiente("CargarUrlsEnvio"); }

}  // namespace VxSIIGCol
