// Controles de la ventana de configuración como datos, sin toolkit: la ventana Qt los pinta y
// devuelve aquí lo que hace el usuario. Un cambio hecho por código levanta el mismo evento que el
// del usuario (marcar una casilla, elegir una opción o una entrada, poner un texto): los
// manejadores de la ventana cuentan con ello.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace config {

// Colores de las cajas (BGR, como los guarda el original): fondo de ventana y cara de botón.
inline constexpr uint32_t kColorVentana = 0xFFFFFF;
inline constexpr uint32_t kColorBoton = 0xF0F0F0;
inline constexpr uint32_t kGrisSeleccion = 0xC0C0C0;

struct Etiqueta {
  std::string Caption;
  bool Enabled = true;
  bool Visible = true;
  bool Resaltada = false;  // pestaña elegida: la ventana la pinta en negrita
  uint32_t BackColor = kColorBoton;
};

// Casilla: Value 1 marcada, 0 sin marcar. Click corre cada vez que el valor cambia.
struct Casilla {
  std::string Caption;
  int Value = 0;
  bool Enabled = true;
  bool Visible = true;
  std::function<void()> Click;
  void Poner(int valor) {
    if (valor == Value) return;
    Value = valor;
    if (Click) Click();
  }
};

// Botón de opción: Click corre cuando pasa a elegido. Quien lo agrupa quita los demás del grupo.
struct Opcion {
  std::string Caption;
  bool Value = false;
  bool Enabled = true;
  bool Visible = true;
  std::function<void()> Click;
};

// Caja de texto: Change corre cada vez que el texto cambia.
struct CajaTexto {
  std::string Text;
  bool Enabled = true;
  bool Visible = true;
  bool Oculta = false;  // se pinta con "*"
  long SelStart = -1;    // cursor (caracteres desde 0); -1: al final del texto
  long SelLength = 0;    // caracteres seleccionados desde el cursor
  uint32_t BackColor = kColorVentana;
  std::function<void()> Change;
  void Poner(std::string texto) {
    if (texto == Text) return;
    Text = std::move(texto);
    if (Change) Change();
  }
};

// Lista desplegable: entradas, la elegida (ListIndex, -1 ninguna) y el texto de su caja. Elegir
// una entrada pone su texto y corre sólo Click; cambiar el texto corre Change (y quita la elección si
// no es el de una entrada, como la lista editable del original).
struct Desplegable {
  std::vector<std::string> List;
  long ListIndex = -1;
  std::string Text;
  bool Enabled = true;
  bool Visible = true;
  std::function<void()> Click;
  std::function<void()> Change;
  void AddItem(std::string texto) { List.push_back(std::move(texto)); }
  void Elegir(long posicion) {
    if (posicion < -1 || posicion >= static_cast<long>(List.size())) return;
    ListIndex = posicion;
    if (posicion >= 0) Text = List[static_cast<size_t>(posicion)];
    if (Click) Click();
  }
  void PonerTexto(std::string texto) {
    if (texto == Text) return;
    Text = std::move(texto);
    ListIndex = -1;
    for (size_t i = 0; i < List.size(); ++i)
      if (List[i] == Text) ListIndex = static_cast<long>(i);
    if (Change) Change();
  }
};

// Rejilla de solo lectura: la fila 0 lleva los nombres; anchos en twips (0: columna oculta).
struct RejillaTraza {
  std::vector<std::vector<std::string>> celdas;
  std::vector<int> anchos;
  long Rows() const { return static_cast<long>(celdas.size()); }
  long Cols() const { return celdas.empty() ? 0 : static_cast<long>(celdas[0].size()); }
};

}  // namespace config
