// Cambio del mes de presentación de las filas pendientes de la rejilla: por selección, por rango
// de fechas de operación o por el valor de una columna. Sólo cambia la rejilla (columnas 0 y 11):
// el mensaje y los registros de estado se hacen después desde sus filas.
#pragma once
#include <string>

#include "ui/Formularios.h"

namespace ventana {
class FrmSII;
}

namespace vistas {

void MenuCambiarPeriodo(ventana::FrmSII& v);
void ModificarPeriodoSeleccion(ventana::FrmSII& v, const std::string& mes);
void ModificarPeriodoFechas(ventana::FrmSII& v, const ui::FormularioOpciones& f);
void ModificarPeriodoFiltro(ventana::FrmSII& v, const ui::FormularioOpciones& f);

}  // namespace vistas
