// Vista de las facturas emitidas de la última importación en la rejilla principal (libro
// "Emitidas", pestaña "Pendientes"): columnas, una fila por factura mostrada y color por nivel de
// incidencia. La columna 7 lleva la clave de la factura en ColeccionEmitidas.
#pragma once
#include <cstdint>

namespace ventana {
class FrmSII;
}

namespace vistas {

constexpr int kColumnaClaveEmitida = 7;
constexpr int kColumnaAsientoEmitida = 3;
// Colores de fila por nivel (rojo en el byte bajo): aviso, error, error grave.
constexpr uint32_t kColorAviso = 65535, kColorError = 33023, kColorErrorGrave = 255;

// Columnas (12, o 18 con VerColumnasExtraEmitidas), rótulos, alineaciones y anchos según el
// ancho de la ventana. No toca las filas. Un error deja lo ya hecho y calla.
void MostrarEmitidasEnRejilla(ventana::FrmSII& v);
// Escribe ColeccionEmitidas desde la fila 1 (quien llama pone antes Count + 1 filas). Las de
// nivel 4 no se muestran: la siguiente ocupa su fila.
void MostrarFilaEmitida(ventana::FrmSII& v);

}  // namespace vistas
