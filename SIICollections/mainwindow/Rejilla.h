// Modelo de la rejilla de documentos de la ventana principal (FX1): celdas, colores de fondo,
// anchos en twips, alineaciones, fila 0 fija, selección, orden ascendente y borrado de filas.
// La ventana Qt sólo la pinta; las reglas que la leen y la escriben viven en el núcleo.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ventana {

enum class Alineacion { SinFijar, Izquierda, Centro, Derecha };

// Color de marca de filas (&HFFFF00 del original, BGR: rojo 0, verde 255, azul 255).
constexpr uint32_t kColorMarca = 0xFFFF00;

class Rejilla {
public:
  int Rows() const { return static_cast<int>(filas_.size()); }
  void Rows(int n);  // conserva las filas que quedan
  int Cols() const { return cols_; }
  void Cols(int n);
  int FixedRows() const { return 1; }
  int FixedCols() const { return 0; }

  const std::string& TextMatrix(int fila, int col) const;
  void TextMatrix(int fila, int col, std::string texto);
  // 0: la celda no lleva color propio (se ve el fondo de la rejilla).
  uint32_t CellBackColor(int fila, int col) const;
  void CellBackColor(int fila, int col, uint32_t color);

  int ColWidth(int col) const;
  void ColWidth(int col, int twips);
  Alineacion ColAlignment(int col) const;
  void ColAlignment(int col, Alineacion a);

  // Dato propio de una fila, que no se ve y va con ella al ordenar o quitar filas (el ID del
  // registro en las vistas de la tabla de estados, cuya columna 0 puede tapar el estado).
  const std::string& RowData(int fila) const;
  void RowData(int fila, std::string dato);

  // Vacía textos y formato de celdas (no el número de filas y columnas).
  void Clear();
  // Quita la fila; error 30015 si es la última fila no fija.
  void RemoveItem(int fila);
  // Orden ascendente de las filas desde..hasta por la columna: números por su valor, los demás
  // textos como texto.
  void OrdenarAscendente(int col, int desde, int hasta);

  // Celda actual y extremo de la selección.
  int Row = 0, Col = 0, RowSel = 0, ColSel = 0;
  // Celda bajo el puntero (la pone la interfaz).
  int MouseRow = 0, MouseCol = 0;
  std::string ToolTipText;
  bool Redraw = true;
  double FontSize = 8;

  // Cambios de contenido para la vista (la interfaz lo compara con el suyo y se repinta).
  uint64_t Version() const { return version_; }
  // Cambios de forma: otro número de filas o de columnas, filas quitadas o la rejilla vaciada. Lo
  // que la vista tenía elegido ya no son las mismas filas; los anchos, textos y colores no cuentan.
  uint64_t Forma() const { return forma_; }

private:
  struct Celda {
    std::string texto;
    uint32_t color = 0;
  };
  struct Fila {
    std::vector<Celda> celdas;  // vacía mientras nadie escribe en ella
    std::string dato;
  };
  void Comprobar(int fila, int col) const;
  Celda& Escribir(int fila, int col);

  std::vector<Fila> filas_ = std::vector<Fila>(1);
  int cols_ = 1;
  std::vector<int> anchos_ = std::vector<int>(1, 0);
  std::vector<Alineacion> alineaciones_ = std::vector<Alineacion>(1, Alineacion::SinFijar);
  uint64_t version_ = 0;
  uint64_t forma_ = 0;
};

}  // namespace ventana
