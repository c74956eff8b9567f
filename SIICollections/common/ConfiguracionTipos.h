// Modelo, sin toolkit, de lo que la ventana de configuración guarda de los tipos impositivos
// especiales y de las cuentas de venta al contado: las cinco listas de selección múltiple
// "tiposigic" del panel "Configuración Tipos Impositivos" y las etiquetas "cuentas" de la
// cabecera. La ventana de configuración tendrá uno y lo pintará; los servicios comunes lo llenan
// y marcan (SeleccionesTiposImpuesto.h) y los lectores de libros preguntan qué está seleccionado.
#pragma once
#include <string>
#include <vector>

#include "vb/Arreglo.h"

// Lista de selección múltiple: entradas de texto, cada una seleccionada o no. Las posiciones
// empiezan en 0; una posición fuera de la lista es el error 381, como en el control original.
class ListaSeleccionMultiple {
public:
  void AddItem(std::string texto);  // al final, sin seleccionar
  long ListCount() const { return static_cast<long>(entradas_.size()); }
  const std::string& List(long posicion) const;
  bool Selected(long posicion) const;
  void SetSelected(long posicion, bool seleccionada);
  void Clear();

  std::string Caption;  // encabezado que la ventana muestra sobre la lista

private:
  struct Entrada {
    std::string texto;
    bool seleccionada = false;
  };
  size_t Posicion(long posicion) const;
  std::vector<Entrada> entradas_;
};

// Índices de las listas de tipos.
enum ListaTipos : long {
  kListaIntracomunitarias = 0,  // operaciones intracomunitarias (se guarda)
  kListaBienesInversion = 1,    // bienes de inversión (se guarda)
  kListaExcluidos = 2,          // tipos cuyos importes no se leen (se guarda)
  kListaMarcaI = 3,             // tipos de marca "I" en el fichero de tipos (no se guarda)
  kListaMarcaP = 4,             // tipos de marca "P" (no se guarda)
};

struct ConfiguracionTipos {
  ConfiguracionTipos();  // listas vacías con sus encabezados
  // Entrada p de cada lista: el tipo de índice p + 1 (IndiceTipoImpuesto).
  vb::Arreglo<ListaSeleccionMultiple> tiposigic{0, 4};
  // Texto de las etiquetas de cuentas de contado: "(" + cuentas separadas por "," + ")". La 0 es
  // la de clientes (cabecera de la ventana); la 2, de proveedores, está oculta; la 1 no existe.
  vb::Arreglo<std::string> cuentas{0, 2};
};
