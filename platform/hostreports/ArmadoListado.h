// Armado de un listado tabular a partir de los textos que pasan los llamadores (cuerpo con filas
// separadas por CR LF y celdas por TAB; cabeceras, formatos y anchos separados por comas). Lo usan
// el visor, el PDF y el fichero de texto, para que todos muestren las mismas celdas.
#pragma once
#include <string>
#include <vector>

#include "ui/UiPort.h"

namespace listados {

// Códigos de formato de columna del paquete; cualquier otro se trata como texto.
enum : int { fmtTexto = 0, fmtImporte = 3, fmtFecha = 5 };

// Un listado con tantas cabeceras, formatos y anchos como columnas tenga la fila más larga (o la
// lista de cabeceras o de formatos, si es más larga). Las celdas de importe salen en formato
// español "1.234,50" y las de fecha como dd/mm/aaaa; lo que no se puede leer sale tal cual.
// Los anchos, en caracteres, son los pedidos o, donde faltan o son 0, los del contenido.
ui::Listado ArmarListado(const std::string& titulo, const std::string& cuerpo, const std::string& fecha,
                         const std::string& cabeceras, const std::string& formatos, const std::string& anchos,
                         const std::string& subtitulo);

// Texto de una celda según su formato.
std::string FormatearCelda(const std::string& texto, int formato);
bool AlineadaALaDerecha(int formato);
// Una columna de importes o fechas no se parte en líneas.
bool SeParte(int formato);

// Anchos finales (caracteres) para un espacio disponible de "disponible" caracteres (0: sin
// límite). Las columnas de importe y fecha nunca bajan del ancho de su contenido más largo; si
// sobra espacio se reparte entre las columnas de texto que se partirían; si falta, se recortan
// las columnas de texto más anchas.
std::vector<int> AnchosColumnas(const ui::Listado& listado, int disponible);
// Suma de los anchos pedidos (con el mínimo del contenido en importes y fechas).
int AnchoNatural(const ui::Listado& listado);
// Longitud (caracteres) del contenido más largo de cada columna: celdas y, si se pide, cabecera;
// de una celda de varias líneas cuenta la línea más larga.
std::vector<int> LargosContenido(const ui::Listado& l, bool conCabecera);

// Una columna automática, o que cede sitio, nunca es más estrecha.
inline constexpr int kAnchoMinimo = 4;

}  // namespace listados
