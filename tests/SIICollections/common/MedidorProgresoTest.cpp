// Indicador de progreso: porcentajes, colores y texto del modelo que pinta la ventana.
#include <gtest/gtest.h>

#include "common/MedidorProgreso.h"
#include "common/Programa.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace {

// The fixture points the program's progress picture at its own meter, so each GaugeBas_Dibujar
// call draws into a member the test can inspect.
class MedidorProgresoTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    // This is assigned after the base SetUp, which resets the program state.
    ElPrograma().PictureProgreso = &medidor;
  }
  MedidorProgreso medidor;
};

TEST_F(MedidorProgresoTest, PorcentajeColorYTexto) {
  // Each case is value over maximum, rounded half to even. For example, 1/8 = 12.5 gives 12 and
  // 3/8 = 37.5 gives 38. Over-full values show 100, as 10/8 expects. The text is yellow at 49% and
  // 100% and black at 48% and below.
  struct {
    int32_t valor;
    double maximo;
    int32_t porcentaje;
    int32_t colorTexto;
  } casos[] = {
      {1, 8, 12, MedidorProgreso::kNegro},  // 12,5 redondea al par
      {3, 8, 38, MedidorProgreso::kNegro},
      {10, 8, 100, MedidorProgreso::kAmarillo},
      {48, 100, 48, MedidorProgreso::kNegro},
      {49, 100, 49, MedidorProgreso::kAmarillo},
      {1, 200, 0, MedidorProgreso::kNegro},  // 0,5 redondea al par
      {3, 200, 2, MedidorProgreso::kNegro},  // 1,5 redondea al par
  };
  for (const auto& c : casos) {
    GaugeBas_Dibujar(c.valor, c.maximo);
    EXPECT_EQ(medidor.porcentaje, c.porcentaje) << c.valor << "/" << c.maximo;
    EXPECT_EQ(medidor.colorTexto, c.colorTexto) << c.valor << "/" << c.maximo;
    EXPECT_EQ(medidor.texto, std::to_string(c.porcentaje) + "%");
    EXPECT_EQ(medidor.colorBarra, MedidorProgreso::kVerdeOscuro);
    EXPECT_FALSE(medidor.vacio);
  }
  // The meter still holds the last case, 3/200 = 2%, so a width of 1500 gives 1500 × 0.02 = 30.
  // The text starts at (1500 − 300) / 2 = 600.
  EXPECT_DOUBLE_EQ(medidor.AnchoBarra(1500), 30);
  EXPECT_DOUBLE_EQ(MedidorProgreso::InicioTexto(1500, 300), 600);
}

TEST_F(MedidorProgresoTest, PrepararLimpiarYSinMaximo) {
  int repintados = 0;
  medidor.alRepintar = [&](const MedidorProgreso&) { ++repintados; };
  // A value of -1 prepares the meter: automatic redraw, empty, drawing in black.
  GaugeBas_Dibujar(-1);
  EXPECT_TRUE(medidor.redibujoAutomatico);
  EXPECT_TRUE(medidor.vacio);
  EXPECT_EQ(medidor.colorDibujo, MedidorProgreso::kNegro);
  GaugeBas_Dibujar(5, 10);
  EXPECT_EQ(medidor.texto, "50%");
  GaugeBas_Dibujar(7);  // sin máximo: nada cambia
  EXPECT_EQ(medidor.texto, "50%");
  GaugeBas_Dibujar(0);
  EXPECT_TRUE(medidor.vacio);
  // Four calls give three repaints.
  EXPECT_EQ(repintados, 3) << "cada dibujo se repinta al momento";
}

TEST_F(MedidorProgresoTest, FalloAvisaConPantallaYSigue) {
  // With a maximum of 0, the error box shows number 11 and its message, and the text falls back to
  // 0%.
  ui->EsperarCaja(ui::vbOK, "11\r\n\r\nDivisión por cero");
  GaugeBas_Dibujar(3, 0);
  EXPECT_EQ(medidor.texto, "0%");
  ElPrograma().ModoAutomatico = true;
  GaugeBas_Dibujar(3, 0);  // desatendida: sin caja
  EXPECT_EQ(ui->cajas.size(), 1u);
}

TEST_F(MedidorProgresoTest, SinCajaNoHaceNada) {
  // Without a progress picture, neither a maximum of 0 nor a valid one opens a box.
  ElPrograma().PictureProgreso = nullptr;
  GaugeBas_Dibujar(3, 0);
  GaugeBas_Dibujar(3, 8);
  EXPECT_TRUE(ui->cajas.empty());
}

}  // namespace
