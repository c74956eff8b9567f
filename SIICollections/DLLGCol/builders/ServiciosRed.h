// Lo que un constructor de mensajes pide a la red: la versión del esquema cuando no está cargada y
// la entrega al transporte del mensaje ya escrito. Los constructores no enlazan el transporte: lo
// instala al cargarse quien lo lleva (la librería compartida y todo lo que enlaza
// vxsiigcol_static, transport/InstalacionRed.cpp), así un proceso que sólo escribe mensajes no
// carga libcurl ni OpenSSL.
#pragma once
#include <cstdint>
#include <string>

namespace VxSIIGCol {

struct ServiciosRed {
  void (*cargarVersion)(int32_t regimenImpositivo) = nullptr;                     // Varios_CargarVersionSii
  std::string (*enviar)(const std::string& ruta, int16_t indiceEnvio) = nullptr;  // ruta de la respuesta o ""
};

// Los del proceso; vacíos sin transporte (pedirlos entonces es el error 5).
ServiciosRed& RedMensajes();

}  // namespace VxSIIGCol
