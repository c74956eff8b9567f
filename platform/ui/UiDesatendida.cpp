// Puerto desatendido: anota y responde lo de por omisión.
#include "ui/UiDesatendida.h"

namespace ui {

Respuesta UiDesatendida::MsgBox(const Caja& caja) {
  anotaciones_.push_back(caja.titulo + ": " + caja.texto);
  // The answer is the box's default button, vbNo for vbYesNo + vbDefaultButton2, so the program
  // goes on as if that button were pressed.
  return caja.RespuestaPorDefecto();
}

bool UiDesatendida::MostrarFormulario(Formulario& formulario) {
  anotaciones_.push_back("Formulario: " + formulario.titulo);
  // Result code 0 and false make the dialog count as cancelled, with its fields keeping the values
  // they had.
  formulario.codigoResultado = 0;
  return false;
}

std::string UiDesatendida::PromptValue(const std::string& etiqueta, int, int, const std::string&, const std::string&, int) {
  anotaciones_.push_back("Valor: " + etiqueta);
  // An empty string is what UiPort defines as a cancelled one-field dialog; the pickers below
  // answer the same way.
  return {};
}

std::string UiDesatendida::PickFolder(const std::string& titulo) {
  anotaciones_.push_back("Carpeta: " + titulo);
  return {};
}

std::string UiDesatendida::PickDate(const std::string& inicial) {
  anotaciones_.push_back("Fecha: " + inicial);
  return {};
}

std::string UiDesatendida::PickRecord(const std::string& tabla, const std::string&, const std::string&, int, int,
                                      const std::string&, int) {
  anotaciones_.push_back("Registro: " + tabla);
  return {};
}

void UiDesatendida::VerListado(const Listado& listado) { anotaciones_.push_back("Listado: " + listado.titulo); }

bool UiDesatendida::AbrirDocumento(const std::string& rutaODireccion) {
  anotaciones_.push_back("Abrir: " + rutaODireccion);
  // Nothing is opened or started, and false reports it as not possible.
  return false;
}

bool UiDesatendida::IniciarPrograma(const std::string& programa, const std::vector<std::string>&) {
  anotaciones_.push_back("Programa: " + programa);
  return false;
}

AccionSoporte UiDesatendida::MostrarPeticionSoporte(PeticionSoporte& peticion) {
  anotaciones_.push_back("Petición de soporte: " + peticion.codigo);
  // The request text is left as it came in.
  return AccionSoporte::Cancelar;
}

}  // namespace ui
