// Tabla de direcciones de envío y versión del esquema: llegan como pequeños ficheros de texto del
// servicio de actualizaciones del paquete (SOAP sobre HTTPS comprobado) y se guarda copia de cada
// respuesta en la carpeta de trabajo del anfitrión, que se usa cuando el servicio no responde.
#pragma once
#include <cstdint>
#include <string>

namespace VxSIIGCol {

// Carga la tabla de direcciones del régimen (1 IVA, 2 IGIC, otro: IVA foral). Sólo un fallo al
// leer la copia guardada llega a quien llama.
void CargarUrlsEnvio(int32_t regimenImpositivo);
void Varios_CargarUrlsEnvio(int32_t regimenImpositivo);

// Carga la versión del esquema (1 o 3: la de IVA; otro: la de IGIC). La llaman los constructores
// de mensajes cuando la encuentran en blanco.
void Varios_CargarVersionSii(int32_t regimenImpositivo);

// Nombres de fichero que se piden al servicio ("SII\" + nombre) y de sus copias.
std::string FicheroUrlsEnvio(int32_t regimenImpositivo);
std::string FicheroVersionSii(int32_t regimenImpositivo);
// Versión del esquema cuando ni el servicio ni su copia la dan: la que admite el esquema de la
// agencia del régimen ("1.1" la AEAT y el IVA foral, "1.0" la ATC).
std::string VersionPorDefecto(int32_t regimenImpositivo);

}  // namespace VxSIIGCol
