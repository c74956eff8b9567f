// Cálculo de la declaración anual de cobros en metálico (libro 4) desde el diario de la empresa:
// por cada cliente lo cobrado por caja (570) en todo el diario. Un cliente es una contraparte: sus
// cuentas 430 y 440 con un mismo NIF/ID suman juntas (un asiento que pasa por dos de ellas cuenta
// una vez) y se declaran en un registro, con la primera cuenta que dio el diario. Los que pasan de
// 6.000,00 euros entran en la colección de cobros en metálico con su identificación y su nivel de
// incidencia. Las cuentas ya declaradas (con registro de control por cuenta o por NIF/ID) y las de
// venta al contado no se calculan. Al final, el listado de incidencias (si las hay) y el de control con cada línea sumada.
#pragma once
#include <string>

namespace ventana {
class FrmSII;
}

namespace cobrosmetalico {

// Umbral legal: se declara quien cobra en metálico estrictamente más.
inline constexpr double kUmbralCobrosMetalico = 6000.00;

// La orden de importar con el libro 4: vacía la colección, dispone la rejilla, calcula y pinta.
// Sin manejador: un error (una tabla que falta) llega a la orden.
void CargarCobrosMetalico(ventana::FrmSII& v);

// El cálculo: recorre el diario y llena la colección. Deja el texto del avance en el panel 1.
void LeerCobrosMetalico(ventana::FrmSII& v);

// La cuenta es una de las de venta al contado de la lista de la configuración (elementos
// separados por comas, con o sin paréntesis y blancos alrededor; se compara el elemento entero).
bool EsCuentaVentaContado(const std::string& lista, const std::string& cuenta);

}  // namespace cobrosmetalico
