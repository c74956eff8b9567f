// Juegos de columnas de la rejilla de documentos: el de registros presentados (20 columnas) y el
// de trabajo (37, o 44 en empresas de IGIC desde el cambio de fechas), con cabeceras, anchos
// calculados desde el ancho de la ventana y alineaciones.
#pragma once
#include <string>

#include "mainwindow/ColumnasIgic.h"
#include "mainwindow/Rejilla.h"

namespace ventana {

constexpr int kColumnasPresentados = 20;
constexpr int kColumnasTrabajo = 37;
constexpr int kFilasPresentados = 15700;

struct OpcionesColumnas {
  bool igualarAnchoFecha = false;  // IgualarAnchoFecha
  bool vistaPresentados = false;   // VistaPresentados
  bool conservarContenido = false; // ConservarContenido
  double anchoVentana = 0;         // ancho exterior de la ventana (twips)
  bool igicDesdeOctubre2025 = false;
  std::string cabeceraFecha = "Fecha As.";
  int filasTrabajo = 7800;         // MaximoSistema en ese momento
};

// Aplica el juego de columnas a la rejilla.
void AplicarColumnas(Rejilla& r, const OpcionesColumnas& o);

// Columna "Asiento" del juego de trabajo según su número de columnas.
int ColumnaAsiento(int columnas);

}  // namespace ventana
