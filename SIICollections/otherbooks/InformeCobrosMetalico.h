// Informe de la respuesta de cobros en metálico: en interactivo, el listado en pantalla (alta) o
// lo que la agencia dijo de la baja; en desatendido, el listado en PDF bajo la carpeta de trabajo
// SII (Informes/año/mes/) como tercer adjunto del correo del informe.
#pragma once
#include <string>

#include "otherbooks/RespuestaCobrosMetalico.h"

namespace cobrosmetalico {

inline constexpr const char* kCabecerasInforme = "Nif,Nombre,Importe,Estado,Desc. Error";

// listado: filas de cinco celdas (NIF, nombre, importe, estado, descripción) separadas por TAB.
void InformeRespuestaCobrosMetalico(const std::string& listado, bool esAnulado, const ResultadoBaja& baja);

}  // namespace cobrosmetalico
