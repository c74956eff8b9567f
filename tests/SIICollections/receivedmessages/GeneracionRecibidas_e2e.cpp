// De extremo a extremo desde la ventana principal: generar y enviar (orden 48) el libro de
// recibidas de enero de la demostración al simulador de la agencia por HTTPS, con la librería
// compartida real. Las filas de la rejilla se hacen aquí desde el libro, una por factura como las
// deja el lector. Cada registro queda con su veredicto; con la agencia caída el registro se
// deshace, no se pierde nada y el reenvío presenta el mes.
#include <gtest/gtest.h>

#include "FilasRecibidasPrueba.h"
#include "SIICollections/mainwindow/PruebaAgenciaVentana.h"

namespace {

using namespace ventana;

class GeneracionRecibidasE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(2025, 6);
  }

  void Presentar(FrmSII& v) {
    v.ElegirLibro(1);
    v.Text1 = {"01/01/25", "31/01/25"};
    ASSERT_GT(prueba::FilasRecibidas(v.FX1, vb::Fecha::Desde(2025, 1, 1), vb::Fecha::Desde(2025, 1, 31)), 0);
    v.Toolbar1_ButtonClick(48);
  }
};

TEST_F(GeneracionRecibidasE2e, RecibidasDeLaVentanaALaAgenciaYConLaAgenciaCaida) {
  FrmSII& v = Abrir(false);
  // Con la agencia caída: el registro de las filas se deshace y nada queda a medias.
  agencia::FalloProgramado f;
  f.modo = agencia::ModoFallo::FaltaSoap;
  f.veces = 1;
  agencia_->simulador.ProgramarFallo(f);
  ui->EsperarCaja(ui::vbOK, "la conexión con ella no está disponible");
  Presentar(v);
  EXPECT_EQ(Total(Estados()), 0);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 0);

  // La agencia vuelve: el mismo mes se presenta entero, cada registro con su veredicto.
  reloj->Avanzar(2000);
  ui->EsperarCaja(ui::vbOK, "Revise el informe de envio");
  Presentar(v);
  const auto estados = Estados();
  EXPECT_GE(Total(estados), 3) << ElPrograma().RegistroEjecucion.Text();
  EXPECT_EQ(estados.count(""), 0u);
  EXPECT_EQ(estados.count("INCORRECTO"), 0u);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
}

}  // namespace
