// SiiUtil: certificados, carpeta de trabajo, envío y tabla de direcciones. El programa crea uno y
// lo guarda toda la ejecución; otro SiiUtil comparte el mismo estado de proceso.
#pragma once
#include <cstdint>
#include <string>

#include "DLLGCol/ObjetoLibreria.h"

namespace VxSIIGCol {

class SiiUtil final : public ObjetoLibreria {
public:
  // Miembros en el orden de la interfaz.
  std::string LeerCertificados(const std::string& Carpeta = {}, int32_t Ubicacion = 0);
  void CertificadoActivo(const std::string& nombre);  // sólo escritura
  std::string Enviar_SII(const std::string& RutaXML, int16_t TipodeEnvio);
  void RutaSii(const std::string& ruta);  // sólo escritura
  void CargarUrlsEnvio(int32_t RegimenImpositivo);
  // Además de la interfaz: la respuesta del último envío que ninguna carpeta admitió ("" si no).
  std::string TomarRespuestaSinGuardar();
  std::string TomarFalloEnvio();
  bool UltimoEnvioSinSalir();

  VB_CLASE_DISPATCH
};

}  // namespace VxSIIGCol
