// Edición y vista de incidencias de un cobro en metálico calculado (menú de la rejilla): el
// registro de la colección cuya cuenta está en la columna "Cuenta" de la última fila elegida. La
// edición cambia ejercicio, identificación e importe en memoria, deja una línea de traza por cada
// valor cambiado y sube el registro a aviso. Ninguna toca tablas; un fallo se pasa por alto.
#pragma once
#include <string>

namespace ventana {
class FrmSII;
}

namespace cobrosmetalico {

void EditarCobroMetalico(ventana::FrmSII& v);
void VerIncidenciasCobroMetalico(ventana::FrmSII& v);

// Años de la lista del ejercicio: el actual y los anteriores hasta 2017, de mayor a menor, con el
// del registro en su sitio aunque quede fuera de ese intervalo.
std::string AniosEdicion(int anioActual, const std::string& anioRegistro);

}  // namespace cobrosmetalico
