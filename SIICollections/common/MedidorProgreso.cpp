// Modelo del indicador de progreso y su operación de dibujo.
#include "common/MedidorProgreso.h"

#include <cmath>

#include "common/AvisoErrorComun.h"
#include "common/Programa.h"
#include "vb/VbError.h"

void MedidorProgreso::Limpiar() {
  vacio = true;
  texto.clear();
}

void MedidorProgreso::Preparar() {
  redibujoAutomatico = true;
  Limpiar();
  colorDibujo = kNegro;
}

void MedidorProgreso::Mostrar(int32_t p) {
  porcentaje = p;
  // Below 49 the text is drawn black; from 49 on it is yellow.
  colorTexto = p < 49 ? kNegro : kAmarillo;
  colorBarra = kVerdeOscuro;
  texto = std::to_string(p) + "%";
  vacio = false;
}

void MedidorProgreso::Repintar() {
  ++repintados;
  if (alRepintar) alRepintar(*this);
}

int32_t PorcentajeProgreso(int32_t valor, double maximo) {
  if (valor == 0) vb::Raise(vb::errDivisionPorCero);
  double cociente = maximo / valor;
  if (cociente == 0) vb::Raise(vb::errDivisionPorCero);
  // valor 1 and maximo 8 give cociente 8, and 100 / 8 = 12.5 rounds to even, giving 12. valor 37
  // and maximo 100 give 37.
  double p = std::nearbyint(100.0 / cociente);  // redondeo al par, como CInt
  if (!(std::fabs(p) <= 2147483647.0)) vb::Raise(vb::errDesbordamiento);
  int32_t r = static_cast<int32_t>(p);
  // Only the top is clamped; a negative valor or maximo gives a negative percentage.
  return r > 100 ? 100 : r;
}

void GaugeBas_Dibujar(const int32_t& valor, std::optional<double> maximo) {
  // Sin caja no hay nada que pintar: el bucle no paga nada.
  MedidorProgreso* caja = ElPrograma().PictureProgreso;
  if (!caja) return;
  // The handler reports a failed step through the common service notice.
  vb::PasoAPaso paso([](int) { AvisarErrorServicioComun(); });
  if (valor == 0) {
    caja->Limpiar();
    caja->Repintar();
  } else if (valor == -1) {
    caja->Preparar();
    caja->Repintar();
  } else if (maximo) {
    int32_t porcentaje = 0;
    // If the step fails, porcentaje keeps its 0 and the box shows "0%".
    paso(1, [&] { porcentaje = PorcentajeProgreso(valor, *maximo); });
    caja->Mostrar(porcentaje);
    caja->Repintar();
  }
}
