// Listas de tipos impositivos especiales y etiquetas de cuentas de contado de la ventana de
// configuración.
#include "common/ConfiguracionTipos.h"

#include <utility>

#include "vb/VbError.h"

namespace {
// Error number raised by Posicion when a list position is out of range.
constexpr long kIndicePropiedadNoValido = 381;
}

void ListaSeleccionMultiple::AddItem(std::string texto) { entradas_.push_back({std::move(texto), false}); }

// The single bounds check shared by List, Selected and SetSelected. It accepts only positions from
// 0 to ListCount() - 1, so on an empty list every position raises. Example: with 3 entries,
// position 3 or -1 raises and 2 gives index 2.
size_t ListaSeleccionMultiple::Posicion(long posicion) const {
  if (posicion < 0 || posicion >= ListCount())
    vb::Raise(kIndicePropiedadNoValido, "Índice de matriz de propiedades no válido", "ListaSeleccionMultiple");
  return static_cast<size_t>(posicion);
}

const std::string& ListaSeleccionMultiple::List(long posicion) const { return entradas_[Posicion(posicion)].texto; }

bool ListaSeleccionMultiple::Selected(long posicion) const { return entradas_[Posicion(posicion)].seleccionada; }

void ListaSeleccionMultiple::SetSelected(long posicion, bool seleccionada) {
  entradas_[Posicion(posicion)].seleccionada = seleccionada;
}

// Removes the entries only; Caption keeps its text.
void ListaSeleccionMultiple::Clear() { entradas_.clear(); }

// Only lists 0, 1 and 2 get a heading here; the two mark lists (3 and 4) keep an empty Caption.
// Every list starts with no entries.
ConfiguracionTipos::ConfiguracionTipos() {
  tiposigic(kListaIntracomunitarias).Caption =
      "Det. Oper. Intracomunitarias (0).Los tipos aqui seleccionados afectaran en que apartado de los modelos de "
      "presentación del IVA/IGIC en el modulo fiscal van los importes asociados.";
  tiposigic(kListaBienesInversion).Caption =
      "Bienes de Inversión (1). Los Tipos aqui seleccionados le indican al SII de que la operación deberá "
      "presentar al final del año una declaración anual de dicho libro de registro. Los importes se procesaran "
      "como normal.";
  tiposigic(kListaExcluidos).Caption = "Tipos IVA-IGIC a Excluir (2). El modulo SII no leerá los importes asociados.";
}
