// Disposición de la rejilla de la ventana principal para los cobros en metálico: la de pendientes
// (nueve columnas) y la del histórico de la tabla de estados (diez, con "Historico"). Los anchos
// son fracciones del ancho de la ventana en ese momento. Disponer no cambia filas; pintar llena las
// de pendientes desde la colección de cobros en metálico, coloreadas por su nivel de incidencia.
#pragma once

namespace ventana {
class FrmSII;
}

namespace cobrosmetalico {

void ConfigurarGridCobrosMetalico(ventana::FrmSII& v);
void ConfigurarGridHistoricoCobrosMetalico(ventana::FrmSII& v);
// Escribe el registro n de la colección en la fila n (quien llama ya dio a la rejilla sus filas).
// Sin manejador: un error llega a quien llama.
void PintarGridCobrosMetalico(ventana::FrmSII& v);

}  // namespace cobrosmetalico
