// Carpeta de trabajo de los mensajes y nombres de los ficheros del servicio de actualizaciones:
// aparte del transporte, porque los constructores los usan sin enviar.
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/Certificados.h"
#include "DLLGCol/transport/Endpoints.h"
#include "hostutilities/HostUtilities.h"
#include "shared/CrearDirectorio.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

void Varios_EstablecerRutaSii(const std::string& ruta) {
  std::string valor = vb::Trim(ruta);
  if (valor.empty()) valor = UtilidadesHost().DataFolder("") + "SII/";
  CrearDirectorio(valor);
  Estado().RutaSii = valor;
}

std::string FicheroUrlsEnvio(int32_t regimen) {
  if (regimen == 1) return "PROGRAMASII1_1.TXT";
  if (regimen == 2) return "PROGRAMASIICANARIAS.txt";
  return "PROGRAMASIINAVARRA1_1.TXT";
}

std::string FicheroVersionSii(int32_t regimen) {
  if (regimen == 1 || regimen == 3) return "VersionActual1_1.txt";
  return "VersionActualIGIC.txt";
}

std::string VersionPorDefecto(int32_t regimen) { return regimen == 1 || regimen == 3 ? "1.1" : "1.0"; }

}  // namespace VxSIIGCol
