// Búsqueda de la rejilla principal: los diez textos recientes (ajustes del anfitrión, sección
// "SII\Buscar"), el diálogo "Buscar", la comparación de una celda con el texto y la búsqueda en
// las filas pendientes. La búsqueda en la tabla de estados la hace la carga de la rejilla.
#pragma once
#include <array>
#include <string>

namespace ventana {
class FrmSII;
}

namespace vistas {

constexpr const char* kSeccionBuscar = "SII\\Buscar";

// Huecos "Reciente1" (el más reciente) a "Reciente10" tal como se cargaron; "" = hueco vacío.
struct BusquedasRecientes {
  std::array<std::string, 10> huecos;
  // Elementos del campo de lista del diálogo: cada texto no vacío seguido de ",".
  std::string Elementos() const;
};

BusquedasRecientes CargarRecientes();
// Pone el texto en cabeza: quita el igual (comparación exacta) y cierra los huecos vacíos; el
// décimo se pierde si el texto es nuevo. Un texto vacío no se recuerda.
void RecordarBusqueda(const BusquedasRecientes& cargadas, const std::string& texto);
// Diálogo "Buscar" con los recientes; false si se cancela. Deja el texto tal como se escribió.
bool PedirTextoBusqueda(const BusquedasRecientes& recientes, std::string& texto);

// ¿Está el texto (con sus comodines ? * # [..] [!..]) en la celda? Celda sin blancos de los
// extremos; ambos lados en mayúsculas. Error 93 si el texto no es un patrón bien formado.
bool CeldaContiene(const std::string& celda, const std::string& texto);
// Comprueba el patrón antes de tocar la rejilla (error 93 con un "[" sin cerrar).
void ComprobarPatron(const std::string& texto);

// Orden "Buscar": en "Pendientes", BuscarEnPendientes; en las demás pestañas, MostrarBuscar.
void BuscarEnPendientes(ventana::FrmSII& v);
void MostrarBuscar(ventana::FrmSII& v);

}  // namespace vistas
