// Los diálogos de opciones y de edición del paquete anfitrión, construidos con campos tipados y
// mostrados a través del puerto de interfaz.
#pragma once
#include <string>

#include "ui/UiPort.h"

namespace ui {

class FormularioOpciones {
public:
  void Reset() { f_ = Formulario{}; }
  void SetTitle(const std::string& titulo) { f_.titulo = titulo; }
  // AddField(etiqueta, tipo, longitud, valor por omisión o elementos separados por comas).
  void AddField(const std::string& etiqueta, int tipo, int longitud, const std::string& valor);
  bool Show();
  int FieldCount() const { return static_cast<int>(f_.campos.size()); }
  // Texto del campo (1-based); "" fuera del intervalo.
  std::string FieldText(int posicion) const;
  std::string FieldValue(int posicion) const { return FieldText(posicion); }
  // Posición (1-based) del botón de opción (tipo 31) marcado; 0 si ninguno.
  int SelectedOption() const;
  const Formulario& Modelo() const { return f_; }

private:
  Formulario f_;
};

class FormularioEdicion {
public:
  void SetTitle(const std::string& titulo) { f_.titulo = titulo; }
  void AddField(const std::string& etiqueta, int tipo, int longitud, const std::string& valor, int editable);
  void AddFieldEx(const std::string& etiqueta, int tipo, int longitud, const std::string& valor, bool editable,
                  int opcion, const std::string& extra, int ancho, int alto);
  // Botón que acepta con el código de resultado 2 (el que pide aplicar a todo lo elegido).
  void BotonCodigo2(const std::string& texto) { f_.botonCodigo2 = texto; }
  bool Show();
  std::string FieldValue(int posicion) const;
  int ResultCode() const { return f_.codigoResultado; }
  const Formulario& Modelo() const { return f_; }

private:
  Formulario f_;
};

}  // namespace ui
