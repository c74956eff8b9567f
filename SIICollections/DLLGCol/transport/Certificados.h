// Certificados de cliente y carpeta de trabajo de la librería (estado de proceso).
#pragma once
#include <string>

namespace VxSIIGCol {

// Lista de los certificados vigentes del almacén "carpeta" de la ubicación dada: el nombre simple
// de cada uno seguido de CR LF; vacía si no hay o si el almacén no se puede leer.
std::string LeerCertificados(const std::string& carpeta, int ubicacion);
// Fija el certificado activo (tal cual, sin recortar); "", blancos o "Sin Certificado": ninguno.
void EstablecerCertificadoActivo(const std::string& nombre);
// Fija la carpeta de trabajo (vacía: la carpeta de datos del anfitrión + "SII\") y la crea.
void Varios_EstablecerRutaSii(const std::string& ruta);

}  // namespace VxSIIGCol
