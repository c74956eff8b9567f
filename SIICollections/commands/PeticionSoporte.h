// Órdenes 65 (petición de soporte) y 94 (control de calidad): el diálogo de la petición con su
// código, el producto, la versión y la empresa; la petición sale por la cuenta de correo de los
// informes o el usuario la copia. En la ejecución desatendida el diálogo no se muestra.
#pragma once
#include <string>

namespace ventana {

// Ajuste con la dirección del servicio de soporte (programa "SII", sección "Correo").
inline constexpr const char* kAjusteCorreoSoporte = "CorreoSoporte";
inline constexpr const char* kCorreoSoporteDefecto = "soporte@velmorix.es";

// Muestra la petición con el código dado ("AS", "99") y el producto (vacío: el programa) y, si el
// usuario la envía, la manda por correo; un envío fallido lo dice y vuelve al diálogo con el texto.
void AbrirPeticionSoporte(const std::string& codigo, const std::string& producto);

}  // namespace ventana
