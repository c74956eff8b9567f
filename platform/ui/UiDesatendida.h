// Puerto de la ejecución desatendida: nunca bloquea. Anota lo que habría mostrado cada caja y
// responde el botón por omisión; los diálogos se dan por cancelados y los selectores por vacíos,
// para que ninguna acción ocurra sin una persona delante.
#pragma once
#include <string>
#include <vector>

#include "ui/UiPort.h"

namespace ui {

class UiDesatendida : public UiPort {
public:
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

  // Lo que se habría mostrado, en orden ("título: texto").
  const std::vector<std::string>& Anotaciones() const { return anotaciones_; }
  void Limpiar() { anotaciones_.clear(); }

private:
  std::vector<std::string> anotaciones_;
};

}  // namespace ui
