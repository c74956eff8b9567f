// El puerto de interfaz con Qt: cajas de mensaje, diálogos de opciones y de edición, selectores de
// valor, carpeta, fecha y registro, y el visor de listados, que puede guardar el listado en PDF.
#pragma once
#include <QWidget>

#include "ui/UiPort.h"

class QFileDialog;

namespace ui {

// Pone en español el diálogo de ficheros (el de Qt, no el del escritorio): rótulos, botones y
// cabeceras de columna.
void EnEspanol(QFileDialog& dialogo);
// Pone la ventana en español (idioma por omisión de Qt) y carga las traducciones de Qt al español;
// dice si las cargó.
bool InstalarTraduccionesQt();

class UiQt : public UiPort {
public:
  // Ventana sobre la que se abren los diálogos (puede faltar).
  void Padre(QWidget* padre) { padre_ = padre; }

  Respuesta MsgBox(const Caja& caja) override;
  bool MostrarFormulario(Formulario& formulario) override;
  std::string PromptValue(const std::string& etiqueta, int tipo, int longitud, const std::string& defecto,
                          const std::string& extra, int bandera) override;
  std::string PickFolder(const std::string& titulo) override;
  std::string PickDate(const std::string& inicial) override;
  std::string PickRecord(const std::string& tabla, const std::string& carpeta, const std::string& empresa,
                         int campoCodigo, int campoNombre, const std::string& inicial, int bandera) override;
  void VerListado(const Listado& listado) override;
  bool AbrirDocumento(const std::string& rutaODireccion) override;
  bool IniciarPrograma(const std::string& programa, const std::vector<std::string>& argumentos) override;
  AccionSoporte MostrarPeticionSoporte(PeticionSoporte& peticion) override;

private:
  QWidget* padre_ = nullptr;
};

}  // namespace ui
