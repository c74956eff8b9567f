// Puerto de interfaz en uso y ayudas de las cajas de mensaje.
#include "ui/UiPort.h"

#include "ui/UiDesatendida.h"

namespace ui {

// Splits the summed flags by mask: vbYesNo + vbQuestion + vbDefaultButton2 = 292 gives botones 4,
// icono 32 and botonDefecto (256 >> 8) + 1 = 2.
Caja Caja::Desde(std::string texto, int banderas, std::string titulo) {
  Caja c;
  c.texto = std::move(texto);
  c.titulo = std::move(titulo);
  c.botones = banderas & 0x7;
  c.icono = banderas & 0x70;
  c.botonDefecto = ((banderas & 0x300) >> 8) + 1;
  return c;
}

Respuesta Caja::RespuestaPorDefecto() const {
  static const std::vector<std::vector<Respuesta>> botones = {
      {vbOK}, {vbOK, vbCancel}, {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel}, {vbYes, vbNo}, {vbRetry, vbCancel}};
  // Rows follow botones 0..5, and the modulo wraps larger values; a default button past the row's
  // end falls back to its first button, so 292 picks row {vbYes, vbNo} and answers vbNo.
  const auto& lista = botones[static_cast<size_t>(this->botones) % botones.size()];
  size_t i = static_cast<size_t>(botonDefecto - 1);
  return i < lista.size() ? lista[i] : lista[0];
}

static std::shared_ptr<UiPort>& Actual() {
  // Until EstablecerUi installs another port, the unattended one answers.
  static std::shared_ptr<UiPort> puerto = std::make_shared<UiDesatendida>();
  return puerto;
}

UiPort& Ui() { return *Actual(); }
std::shared_ptr<UiPort> UiActual() { return Actual(); }
// A null port restores a new unattended one rather than leaving none.
void EstablecerUi(std::shared_ptr<UiPort> puerto) { Actual() = puerto ? std::move(puerto) : std::make_shared<UiDesatendida>(); }

std::string TextoPeticionSoporte(const PeticionSoporte& p) {
  std::string t = "Petición " + p.codigo + "\r\nProducto: " + p.producto + " " + p.version + "\r\nEmpresa: " + p.empresa +
                  "\r\n\r\n";
  // El texto del usuario con los saltos de línea del resto.
  for (size_t i = 0; i < p.texto.size(); ++i) {
    // A lone LF gains a CR while an existing CRLF is kept, so "a\nb\r\nc" becomes "a\r\nb\r\nc".
    if (p.texto[i] == '\n' && (i == 0 || p.texto[i - 1] != '\r')) t += '\r';
    t += p.texto[i];
  }
  return t;
}

Respuesta MsgBox(const std::string& texto, int banderas, const std::string& titulo) {
  return Ui().MsgBox(Caja::Desde(texto, banderas, titulo));
}

}  // namespace ui
