// Carga de los documentos pendientes del libro elegido para el periodo de las dos cajas de fecha:
// prepara la rejilla, llena las listas de tipos y pasa al lector del libro. Emitidas se lee con su
// lector; los libros cuyo lector aún no trae esta compilación lo dicen en una caja.
#pragma once
#include <string>

struct ConfiguracionTipos;

namespace ventana {
class FrmSII;
}

namespace vistas {

// Listas de tipos de la ventana de configuración (se crean la primera vez).
ConfiguracionTipos& TiposDeConfiguracion();
// Mes de una fecha "dd/mm/aa" de las cajas, con dos cifras.
std::string MesDeCaja(const std::string& fecha);
void Leer_Datos_Libro(ventana::FrmSII& v);

}  // namespace vistas
