// Versión provisional de los pasos que siguen al desglose (PasosClasificacionRecibidas.h),
// mientras esta compilación no trae la clasificación por clave de operación, el ID SII, el aviso
// de declaraciones ni el informe. Sólo deja el mes de la fila y lleva las incidencias al registro
// de la ejecución desatendida, para que ninguna se pierda. Se sustituye entera por la de verdad.
#include "common/Programa.h"
#include "received/LectorRecibidas.h"
#include "received/PasosClasificacionRecibidas.h"

namespace recibidas {

void ClasificarClaveOperacion(LecturaRecibidas&) {}

void IdSiiYPeriodoRecibida(LecturaRecibidas& l) { l.Celda(0, l.Celda(11)); }

void AvisoDeclaracionPresentada(LecturaRecibidas&) {}

void ComprobarFacturasDuplicadas(LecturaRecibidas&) {}

void InformeIncidenciasRecibidas(LecturaRecibidas& l) {
  Programa& p = ElPrograma();
  if (!p.ModoAutomatico) return;
  for (const auto& lista : l.incidencias) p.RegistroEjecucion.Append(lista.Text());
}

}  // namespace recibidas
