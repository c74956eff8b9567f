// Certificados: actúan sobre el estado de proceso de la librería (la carpeta de trabajo, en
// RutaSii.cpp, que los constructores enlazan sin el transporte).
#include "DLLGCol/transport/Certificados.h"

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/ModuloCer.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

std::string LeerCertificados(const std::string& carpeta, int ubicacion) {
  return ModuloCer_ListarCertificados(vb::Trim(carpeta), ubicacion, kAbrirSoloLectura);
}

void EstablecerCertificadoActivo(const std::string& nombre) { Estado().CertificadoActivo = nombre; }

}  // namespace VxSIIGCol
