// Certificados y carpeta de trabajo: actúan sobre el estado de proceso de la librería.
#include "DLLGCol/transport/Certificados.h"

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "shared/CrearDirectorio.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

std::string LeerCertificados(const std::string& carpeta, int ubicacion) {
  return ModuloCer_ListarCertificados(vb::Trim(carpeta), ubicacion, kAbrirSoloLectura);
}

void EstablecerCertificadoActivo(const std::string& nombre) { Estado().CertificadoActivo = nombre; }

void Varios_EstablecerRutaSii(const std::string& ruta) {
  std::string valor = vb::Trim(ruta);
  if (valor.empty()) valor = UtilidadesHost().DataFolder("") + "SII/";
  CrearDirectorio(valor);
  Estado().RutaSii = valor;
}

}  // namespace VxSIIGCol
