// Lo que preparan los miembros de SiiUtil para todo envío y mensaje posterior: la lista de
// certificados de cliente, el certificado activo y la carpeta de trabajo de la librería.
#pragma once
#include <string>

namespace VxSIIGCol {

// Nombres simples de los certificados vigentes del almacén "carpeta" (el programa pasa "My") en la
// ubicación dada (2, la del usuario actual), cada uno seguido de CR LF; "" si no hay ninguno.
// Nunca falla: un almacén que no se puede leer da "".
std::string LeerCertificados(const std::string& carpeta, int ubicacion);

// Certificado que presentará cada envío; "", blancos o "Sin Certificado" (sin distinguir
// mayúsculas): ninguno. Se guarda tal cual.
void EstablecerCertificadoActivo(const std::string& nombre);

// Carpeta de trabajo: la ruta sin blancos alrededor, o la carpeta de datos del anfitrión + "SII/"
// si queda vacía; se crea con las carpetas que le falten (un fallo no se informa).
void Varios_EstablecerRutaSii(const std::string& ruta);

}  // namespace VxSIIGCol
