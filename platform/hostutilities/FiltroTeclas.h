// Filtro de teclas de las cajas con máscara del paquete (HostUtilities.FilterKey), como lógica
// pura sobre el estado de la caja: la ventana le pasa cada tecla antes de escribirla.
#pragma once
#include <string>

// Estado de una caja de texto: el texto y la selección (posiciones en caracteres desde 0).
struct CajaConMascara {
  std::string texto;
  long selInicio = 0;
  long selLargo = 0;
};

// Tipos de máscara con significado propio.
enum : int { mascaraFecha = 5, mascaraCifras = 8 };

// Decide qué hace la tecla pulsada (código Windows-1252, el KeyAscii del original):
// - teclas de control (menos de 32: retroceso, Intro, tabulador, Esc…): pasan sin cambios;
// - fecha (tipo 5; largo 8 "dd/mm/aa", 10 "dd/mm/aaaa"): cifras y "/" ("-" y "." se convierten
//   en "/"); la barra se pone sola tras el día y el mes, "/" tras un solo dígito lo completa con
//   un 0 delante y sobre una barra ya escrita sólo avanza;
// - cifras (tipo 8): sólo cifras;
// - otro tipo: cualquier carácter;
// en todos los tipos, sin pasar del largo (0: sin límite) contando que lo seleccionado se sustituye.
// Una tecla rechazada (o ya resuelta por el filtro) queda en 0. Si pasa, el filtro deja la caja
// lista (selección quitada, barra puesta, cursor colocado) para que la ventana inserte la tecla
// en el cursor, como hace AplicarTecla.
void FiltrarTecla(CajaConMascara& caja, int largo, int tipo, int& codigoTecla);

// Lo que hace la caja con una tecla que pasó: retroceso borra la selección o el carácter anterior,
// un carácter imprimible sustituye la selección; las demás teclas de control no cambian nada.
void AplicarTecla(CajaConMascara& caja, int codigoTecla);
