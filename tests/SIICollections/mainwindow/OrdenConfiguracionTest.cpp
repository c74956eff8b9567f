// La ventana de configuración en la instalación de demostración: se carga al abrir la empresa
// (publica las cuentas de contado antes de leer ningún libro), la orden 12 la muestra y la suelta
// al cerrarla, y lo que se cambia en ella es lo que lee la ejecución desatendida.
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "common/Configuracion.h"
#include "config/InstanciaConfig.h"

namespace prueba {
namespace {

class OrdenConfiguracion : public PruebaVentana {
protected:
  void TearDown() override {
    config::EstablecerVistaConfiguracion(nullptr);
    config::LiberarConfiguracion();
    PruebaVentana::TearDown();
  }
};

TEST_F(OrdenConfiguracion, SeCargaAlAbrirYLaOrden12LaMuestraYLaSuelta) {
  ventana::FrmSII& v = Abrir();
  ASSERT_TRUE(config::HayInstanciaConfiguracion());
  EXPECT_EQ(ElPrograma().ListaCuentasContado, "()") << "la demostración no tiene cuentas de contado";
  EXPECT_EQ(ElPrograma().OpcionIdExportaciones, -1);
  const config::FrmConfig* cargada = &config::InstanciaConfiguracion(ventana::TiposVentanaConfiguracion());

  int mostrada = 0;
  config::EstablecerVistaConfiguracion([&](config::FrmConfig& n) {
    ++mostrada;
    EXPECT_EQ(&n, cargada) << "la misma instancia, tal como se cargó";
    n.Consentimiento.Poner(1);
    n.Libro[1].Poner(1);
  });
  v.Toolbar1_ButtonClick(12);
  EXPECT_EQ(mostrada, 1);
  EXPECT_FALSE(config::HayInstanciaConfiguracion()) << "al cerrarla se suelta";
  EXPECT_FALSE(ElPrograma().TiposCargados);
  // Lo que lee la ejecución desatendida.
  EXPECT_EQ(LeerConfiguracion("EnviarRecibidas", ElPrograma().NifEmpresa, "", "SII"), "1");
}

TEST_F(OrdenConfiguracion, SinInterfazLaOrdenLoDice) {
  ventana::FrmSII& v = Abrir();
  ui->EsperarCaja(ui::vbOK, "la ventana de configuración");
  v.Toolbar1_ButtonClick(12);
}

}  // namespace
}  // namespace prueba
