// Tablas de datos globales del anfitrión (carpeta del ajuste general "GLOBAL_DIR"): DATGL00 dos
// veces, DatCg00, Model00 e Inmue00. La apertura de la empresa las abre en los objetos de tabla
// del programa (Programa.h) y siguen abiertas hasta el cierre de la ventana principal.
#pragma once

// Fija CarpetaDatosGlobales y abre las cinco tablas, cada una en su primer registro. Sin ajuste
// pide la carpeta; si no se elige ninguna avisa de que no hay datos globales (también en la
// ejecución desatendida), deja el ajuste vacío y no abre nada. Una tabla que no se abre no para
// las demás: los errores 52 y 76 se pasan por alto; los demás se avisan (salvo en desatendido).
// Volver a llamarla reabre las tablas.
void AbrirDatosGlobales();

// Cierra las cinco tablas (inofensivo si no se abrieron).
void CerrarDatosGlobales();
