#include "common/FacturasFuera.h"

#include "common/Programa.h"
#include "ui/UiPort.h"
#include "vb/Texto.h"

namespace sinpresentar {

void AnotarFacturaFuera(const std::string& libro, const std::string& factura, const std::string& motivo) {
  Programa& p = ElPrograma();
  ++p.FacturasFueraDelMensaje;
  p.RegistroErroresAutomatico.Append(libro + "\tLa factura " + factura + " no se presenta: " + motivo + "\r\n");
}

void AnotarLibroSinPresentar(const std::string& libro, const std::string& motivo) {
  ElPrograma().LibrosSinPresentar.push_back(libro + ": " + motivo);
}

int FacturasFuera() { return ElPrograma().FacturasFueraDelMensaje; }

void AvisarFacturasFuera(const std::string& libro, const std::string& lista, int cuantas) {
  if (cuantas == 0 || ElPrograma().ModoAutomatico) return;
  ui::MsgBox(std::to_string(cuantas) + (cuantas == 1 ? " factura de " : " facturas de ") + libro +
                 " no van en el mensaje porque la Agencia no las admitiría; siguen pendientes y se presenta el "
                 "resto. Corrija en el libro:\r\n\r\n" + lista,
             ui::vbExclamation, "Velmorix SII");
}

}  // namespace sinpresentar
