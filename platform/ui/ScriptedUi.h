// Puerto de pruebas: respuestas en cola, cada petición anotada. Una petición que la prueba no
// esperaba llama a alInesperado (las pruebas lo conectan a su marco para dar la prueba por
// fallida); sin él lanza std::logic_error.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/UiPort.h"

namespace ui {

class ScriptedUi : public UiPort {
public:
  enum class Tipo { Caja, Formulario, Valor, Carpeta, Fecha, Registro, Soporte };

  // Espera una caja cuyo texto contenga "contiene" (vacío: cualquiera) y responde "respuesta".
  ScriptedUi& EsperarCaja(Respuesta respuesta, std::string contiene = {});
  // Espera un diálogo; la función rellena los campos y devuelve si se acepta.
  ScriptedUi& EsperarFormulario(std::function<bool(Formulario&)> responder, std::string titulo = {});
  // Espera un diálogo de un campo, una carpeta, una fecha o un registro y responde el texto.
  ScriptedUi& EsperarValor(std::string respuesta, std::string etiqueta = {});
  ScriptedUi& EsperarCarpeta(std::string respuesta);
  ScriptedUi& EsperarFecha(std::string respuesta);
  ScriptedUi& EsperarRegistro(std::string respuesta);
  // Espera el diálogo de soporte; la función escribe el texto y elige la acción.
  ScriptedUi& EsperarSoporte(std::function<AccionSoporte(PeticionSoporte&)> responder);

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

  // Cajas mostradas (completas), listados vistos, documentos abiertos y programas lanzados.
  std::vector<Caja> cajas;
  std::vector<Listado> listados;
  std::vector<std::string> abiertos;
  std::vector<std::vector<std::string>> programas;
  std::vector<PeticionSoporte> peticiones;  // como llegaron al diálogo
  // Todas las peticiones, en orden, como texto.
  std::vector<std::string> registro;
  // Qué devuelven AbrirDocumento e IniciarPrograma.
  bool aperturaCorrecta = true;

  bool Pendientes() const { return !cola_.empty(); }
  std::function<void(const std::string&)> alInesperado;

private:
  struct Esperado {
    Tipo tipo = Tipo::Caja;
    std::string filtro;
    Respuesta respuesta = vbOK;
    std::string texto;
    std::function<bool(Formulario&)> formulario;
    std::function<AccionSoporte(PeticionSoporte&)> soporte;
  };
  static Esperado Nuevo(Tipo tipo, std::string filtro);
  Esperado Siguiente(Tipo tipo, const std::string& descripcion, const std::string& textoParaFiltro);
  void Inesperado(const std::string& descripcion);
  std::deque<Esperado> cola_;
};

}  // namespace ui
