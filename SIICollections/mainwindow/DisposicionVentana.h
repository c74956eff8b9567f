// Disposición de la ventana principal: las cajas de diseño de cada control (twips) y la
// redisposición al cambiar de tamaño como función pura del tamaño de la ventana: la primera vez
// anota las cajas de diseño; las siguientes escalan cada control según la proporción con el
// tamaño de carga (con excepciones por nombre) y aplican las reglas fijas (filas de selectores,
// rejilla, indicador de progreso). La ventana Qt dibuja cada control en su caja (1 twip = 1/15 px).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ventana {

struct Caja {
  double izquierda = 0, arriba = 0, ancho = 0, alto = 0;
  double fuente = 0;  // puntos; 0: el control no tiene fuente propia
  bool visible = true;
  bool borde = false;
  double Derecha() const { return izquierda + ancho; }
  double Abajo() const { return arriba + alto; }
};

enum class ClaseControl { Normal, Menu, Linea };

// Nombre de un control de una matriz de controles: "ImageBtn(3)"; sin índice, el nombre solo.
std::string Clave(const std::string& nombre, int indice = -1);

struct ControlVentana {
  std::string nombre;  // nombre del formulario ("ImageBtn")
  int indice = -1;     // índice en su matriz; -1 si no es matriz
  ClaseControl clase = ClaseControl::Normal;
  std::string ClaveControl() const { return Clave(nombre, indice); }
};

// Tamaño de diseño del área de la ventana (twips).
constexpr int kAnchoDiseno = 18960;
constexpr int kAltoDiseno = 9810;

// Los controles de la ventana en el orden de su colección (el del diseño) y su caja de diseño.
const std::vector<ControlVentana>& ControlesVentana();
std::map<std::string, Caja> CajasDeDiseno();

// Estado de la disposición que guarda la ventana entre llamadas.
struct Disposicion {
  std::map<std::string, Caja> cajas;        // caja actual de cada control
  std::vector<std::string> apilado;         // orden de apilado, el último encima
  double comboWidth = 4000.1;               // ajuste ComboWidth de Toolbar1 ("4000,1000" leído en español)
  bool controlesMedidos = false;            // ControlesMedidos
  std::vector<Caja> registradas;            // cajas de la primera llamada, por índice de colección
  int32_t anchoCombosOriginal = 0;          // AnchoCombosOriginal
  Caja& operator[](const std::string& clave) { return cajas.at(clave); }
  const Caja& operator[](const std::string& clave) const { return cajas.at(clave); }
  void AlFrente(const std::string& clave);
  void AlFondo(const std::string& clave);
};

// Disposición de diseño: las cajas del diseño y el apilado en el orden de la colección.
Disposicion DisposicionInicial();

// Redisposición (sin las reglas que tocan la rejilla y los botones laterales, que pone la
// ventana): la primera llamada anota; las siguientes escalan desde lo anotado si la ventana mide
// más de 200 de ancho y 500 de alto. Después, las reglas fijas de posición.
void Redisponer(Disposicion& d, double anchoVentana, double altoVentana, int anchoInicial, int altoInicial);

// Regla de redondeo de las medidas anotadas: al entero, las mitades al par.
int32_t RedondeoPar(double v);

}  // namespace ventana
