// Las capas de encima de la ventana principal: las vistas de cada libro, el despachador de órdenes
// y la ejecución desatendida. El programa (y cada prueba que abre la ventana) las pone una vez
// antes de crear la ventana, que no las conoce.
#pragma once

namespace ventana {

struct PuertosFrmSII;

// Completa lo que falte de unos puertos: carga de la rejilla, órdenes, ejecución desatendida,
// columnas propias de emitidas y de cobros en metálico y página de cotejo de un CSV.
void CompletarPuertos(PuertosFrmSII& p);

// Hace que toda ventana que se cree desde ahora tome sus puertos de CompletarPuertos.
void InstalarCapasVentana();

}  // namespace ventana
