// Tabla de direcciones de envío de la librería.
#pragma once
#include <cstdint>

namespace VxSIIGCol {

// Carga la tabla de direcciones del régimen impositivo (1 IVA, 2 IGIC, 3 IVA foral).
void CargarUrlsEnvio(int32_t regimenImpositivo);

}  // namespace VxSIIGCol
