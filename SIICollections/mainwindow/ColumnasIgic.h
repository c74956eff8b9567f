// Columnas de IGIC de la rejilla de trabajo (36 a 43: deducción, AIEM, impuesto especial y asiento),
// las mismas para los dos lectores de recibidas y la ventana: los constructores de IGIC leen de ellas
// el AIEM y el impuesto especial de cada factura.
#pragma once
#include "mainwindow/Rejilla.h"

namespace ventana {

constexpr int kColumnasTrabajoIgic = 44;

// La rejilla pasa a tener 44 columnas, con las cabeceras y alineaciones de las de IGIC.
void ColumnasIgic(Rejilla& r);

}  // namespace ventana
