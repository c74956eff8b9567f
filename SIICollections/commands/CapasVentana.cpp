// Puertos que la capa de órdenes da a la ventana principal.
#include "commands/CapasVentana.h"

#include <memory>

#include "commands/DespachadorOrdenes.h"
#include "commands/EjecucionAutomatica.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/RejillaCobrosMetalico.h"
#include "views/ConsultasRegistro.h"
#include "views/RejillaEmitidas.h"
#include "views/RejillaEstados.h"

namespace ventana {

// Fills only the ports that are still empty, so any port set before this call is kept. Each
// default comes from the layer that owns it: view loading, the command dispatcher, the unattended
// run, column setup and the CSV check page.
void CompletarPuertos(PuertosFrmSII& p) {
  if (!p.carga) p.carga = std::make_shared<vistas::CargaVistas>();
  if (!p.ordenes) p.ordenes = CrearDespachadorOrdenes();
  if (!p.ejecucionAutomatica) p.ejecucionAutomatica = AUTOMAT_Click;
  if (!p.columnasEmitidas) p.columnasEmitidas = vistas::MostrarEmitidasEnRejilla;
  if (!p.columnasCobrosMetalico) p.columnasCobrosMetalico = cobrosmetalico::ConfigurarGridCobrosMetalico;
  if (!p.direccionCotejoCSV) p.direccionCotejoCSV = vistas::DireccionCotejoCSV;
}

// Only affects windows created after this call, because CompletarPuertosCon is told to complete
// ports with CompletarPuertos from then on.
void InstalarCapasVentana() { CompletarPuertosCon(CompletarPuertos); }

}  // namespace ventana
