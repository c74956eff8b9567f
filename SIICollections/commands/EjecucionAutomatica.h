// Ejecución desatendida ("AUTOMATICO"): importa y presenta los libros habilitados del año en
// curso con las mismas órdenes que pulsaría el usuario, deja el registro de la ejecución en la
// carpeta logs/ de la instalación, manda el informe por correo y acaba el proceso. Nunca espera
// a nadie: cada caja es una línea del registro. Esperas y repintados van por el reloj inyectado.
#pragma once
#include <string>

namespace ventana {

class FrmSII;

// FrmSII.AUTOMAT_Click.
void AUTOMAT_Click(FrmSII& v);

// Ruta del registro de la última ejecución desatendida ("" si aún no hubo ninguna).
std::string RutaRegistroAutomatico();

}  // namespace ventana
