// Menú emergente de la rejilla de documentos: qué entradas se ofrecen según la pestaña, el libro
// y la fila actual, y qué operación de registro lanza cada entrada. El menú sólo elige: las
// operaciones (detalles, CSV, anulación…) son de las vistas y de los otros libros.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace ventana {

extern const char* const kRotulosMenu[13];  // 1 a 12; el 0 no se usa

enum class Visible { Oculta, Mostrada, SinValor };

struct SituacionMenu {
  int pestana = 0;          // SSTab1
  int libro = 0;            // Libroregistro
  bool unaFila = true;      // Row == RowSel
  bool coloreada = false;   // CellBackColor de la celda actual distinto de 0
  std::string columna0{};   // textos de la fila actual
  std::string columna8{};
};

// Regla de visibilidad: índices 1 a 12.
std::array<Visible, 13> VisibilidadMenu(const SituacionMenu& s);

// Lo que la entrada pide hacer: la operación por su nombre y sus argumentos; "" nada.
struct AccionMenu {
  std::string operacion;
  std::vector<std::string> argumentos;
  bool operator==(const AccionMenu&) const = default;
};

struct FilaMenu {
  int pestana = 0;
  int libro = 0;
  std::string c0{}, c1{}, c2{}, c7{}, c8{};  // textos de la fila actual, tal cual
  std::string id{};  // ID del registro que la vista de la tabla de estados guarda con la fila
};

// Reparto de mnopcion_Click. Las entradas 2 y 3 sobre filas sin número en la columna 0 (el estado
// o "ANULADO" tapan el ID) toman el ID que la fila lleva consigo; sin él lo piden antes por estado,
// NIF, fecha y número ("SaberIdSII"). La 2 del libro 4 pide el CSV del cobro. Por eso se resuelven
// en dos tiempos en la ventana (ver FrmSII).
AccionMenu AccionEntrada(int entrada, const FilaMenu& f);

}  // namespace ventana
