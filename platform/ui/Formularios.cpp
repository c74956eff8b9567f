// Diálogos de opciones y de edición sobre el puerto de interfaz.
#include "ui/Formularios.h"

namespace ui {

void FormularioOpciones::AddField(const std::string& etiqueta, int tipo, int longitud, const std::string& valor) {
  Campo c;
  c.etiqueta = etiqueta;
  c.tipo = tipo;
  c.longitud = longitud;
  c.valor = valor;
  // For a list field (tipo 25) the value also serves as the comma-separated item list in extra.
  if (tipo == 25) c.extra = valor;  // lista: los elementos separados por comas
  f_.campos.push_back(std::move(c));
}

bool FormularioOpciones::Show() { return Ui().MostrarFormulario(f_); }

// Positions are 1-based: 1 reads campos[0]; 0 or anything past FieldCount gives "".
std::string FormularioOpciones::FieldText(int posicion) const {
  if (posicion < 1 || posicion > FieldCount()) return {};
  return f_.campos[static_cast<size_t>(posicion - 1)].valor;
}

// Counts only option buttons (tipo 31), so the result is the ordinal among them, not the field
// position. Example: [text, 31 "0", 31 "-1"] gives 2. Both "1" and "-1" count as marked.
int FormularioOpciones::SelectedOption() const {
  int n = 0;
  for (const auto& c : f_.campos) {
    if (c.tipo != 31) continue;
    ++n;
    if (c.valor == "1" || c.valor == "-1") return n;
  }
  return 0;
}

void FormularioEdicion::AddField(const std::string& etiqueta, int tipo, int longitud, const std::string& valor, int editable) {
  // Any nonzero editable becomes true. The option, extra and size fields are set to 0 or empty.
  AddFieldEx(etiqueta, tipo, longitud, valor, editable != 0, 0, {}, 0, 0);
}

void FormularioEdicion::AddFieldEx(const std::string& etiqueta, int tipo, int longitud, const std::string& valor,
                                   bool editable, int opcion, const std::string& extra, int ancho, int alto) {
  Campo c;
  c.etiqueta = etiqueta;
  c.tipo = tipo;
  c.longitud = longitud;
  c.valor = valor;
  c.editable = editable;
  c.opcion = opcion;
  c.extra = extra;
  c.ancho = ancho;
  c.alto = alto;
  f_.campos.push_back(std::move(c));
}

bool FormularioEdicion::Show() { return Ui().MostrarFormulario(f_); }

std::string FormularioEdicion::FieldValue(int posicion) const {
  // Uses the same 1-based bounds as FormularioOpciones::FieldText.
  if (posicion < 1 || posicion > static_cast<int>(f_.campos.size())) return {};
  return f_.campos[static_cast<size_t>(posicion - 1)].valor;
}

}  // namespace ui
