// Disposición de la rejilla de la ventana principal para los cobros en metálico: la de pendientes
// (nueve columnas) y la del histórico de la tabla de estados (diez, con "Historico"). Los anchos
// son fracciones del ancho de la ventana en ese momento. Sólo disponen: no cambian filas.
#pragma once

namespace ventana {
class FrmSII;
}

namespace cobrosmetalico {

void ConfigurarGridCobrosMetalico(ventana::FrmSII& v);
void ConfigurarGridHistoricoCobrosMetalico(ventana::FrmSII& v);

}  // namespace cobrosmetalico
