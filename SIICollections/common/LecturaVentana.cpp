// Puerto de lectura de la ventana principal (ver la cabecera).
#include "common/LecturaVentana.h"

namespace ventana {

namespace {

// Sin ventana: libro 0, sin periodo ni comunicación, rejilla vacía; el texto de estado se pierde.
class VentanaVacia : public LecturaVentana {
public:
  int IndiceLibro() const override { return 0; }
  std::string TextoLibro() const override { return ""; }
  std::string TextoComunicacion() const override { return ""; }
  int Pestana() const override { return 0; }
  std::string InicioPeriodo() const override { return ""; }
  std::string FinPeriodo() const override { return ""; }
  long Filas() const override { return 0; }
  std::string Celda(long, int) const override { return ""; }
  void TextoEstado(const std::string&) override {}
};

VentanaVacia vacia;
LecturaVentana* abierta = nullptr;

}  // namespace

LecturaVentana& VentanaAbierta() { return abierta ? *abierta : vacia; }

void PonerVentanaAbierta(LecturaVentana* ventana) { abierta = ventana; }

void QuitarVentanaAbierta(const LecturaVentana* ventana) {
  if (abierta == ventana) abierta = nullptr;
}

}  // namespace ventana
