// Cuentas de venta al contado de la ventana de configuración: las guardadas se marcan en el plan,
// la lista publicada sale de las marcas bajo los prefijos, y la baja quita también la marca.
#include <gtest/gtest.h>

#include "SIICollections/config/PruebaConfig.h"
#include "common/LineasConfiguracion.h"

namespace {

using config::FrmConfig;

class CuentasContadoConfigTest : public prueba::PruebaConfig {
protected:
  void SetUp() override {
    PruebaConfig::SetUp();
    ElPrograma().CuentasContadoClientes = "430, ,4301";
    Cuenta("43000001", 0);
    Cuenta("43010002", 0);
    Cuenta("57000001", 0);
    Cuenta("43000009", 1);
  }
  std::unique_ptr<FrmConfig> Cargar() {
    auto f = std::make_unique<FrmConfig>(tipos);
    f->Form_Load();
    return f;
  }
};

TEST_F(CuentasContadoConfigTest, LasGuardadasSeMarcanYLaListaSaleDeLosPrefijos) {
  // Dos códigos con un trozo vacío entre ellos y una coma final; uno que no está en el plan.
  GrabarValorConfigModelo("Modelo340", "", "", "CTA0", "43000001,,43010002,99999999,");
  auto f = Cargar();
  EXPECT_EQ(MarcaContado("43000001"), 1);
  EXPECT_EQ(MarcaContado("43010002"), 1);
  EXPECT_EQ(MarcaContado("57000001"), 0);
  // 430 y luego 4301 (cada uno en el orden del plan): la que cae bajo los dos sale dos veces.
  EXPECT_EQ(tipos.cuentas(0), "(43000001,43010002,43000009,43010002)");
  EXPECT_EQ(ElPrograma().ListaCuentasContado, tipos.cuentas(0));
  EXPECT_TRUE(Auditados().empty());
}

TEST_F(CuentasContadoConfigTest, QuitarUnaCuentaQuitaSuMarcaYNoVuelve) {
  GrabarValorConfigModelo("Modelo340", "", "", "CTA0", "43000001");
  auto f = Cargar();
  ASSERT_EQ(tipos.cuentas(0), "(43000001,43000009)");
  ui->EsperarFormulario(
      [](ui::Formulario& d) {
        EXPECT_EQ(d.campos.size(), 2u);
        d.campos[0].valor = "1";  // 43000001
        d.campos[1].valor = "0";
        return true;
      },
      "Marcar cuentas a borrar");
  f->BorrarCuentaContado_Click();
  EXPECT_EQ(tipos.cuentas(0), "(43000009)");
  EXPECT_EQ(ElPrograma().ListaCuentasContado, "(43000009)");
  EXPECT_EQ(LeerValorConfigModelo("Modelo340", "", "", "CTA0"), "43000009");
  EXPECT_EQ(MarcaContado("43000001"), 0);
  EXPECT_EQ(Auditados(), std::vector<std::string>{"Procesos\\Configuracion. Se Borran cuentas de contado"});
  f.reset();
  // La próxima carga de la ventana ya no la lista.
  f = Cargar();
  EXPECT_EQ(tipos.cuentas(0), "(43000009)");

  // Cancelar no cambia nada; sin cuentas, lo dice.
  ui->EsperarFormulario([](ui::Formulario&) { return false; });
  f->BorrarCuentaContado_Click();
  EXPECT_EQ(tipos.cuentas(0), "(43000009)");
  tipos.cuentas(0) = "()";
  ui->EsperarCaja(ui::vbOK, "No hay cuentas para borrar de la configuración");
  f->BorrarCuentaContado_Click();
}

// Sustituir la lista (No a "¿Sumar nueva cuenta?") quita la marca a las que salen, como borrarlas:
// la carga siguiente no las vuelve a listar. Sumar (Sí) las deja.
TEST_F(CuentasContadoConfigTest, SustituirLaListaQuitaLaMarcaDeLasQueSalen) {
  GrabarValorConfigModelo("Modelo340", "", "", "CTA0", "43000001");
  auto f = Cargar();
  ASSERT_EQ(tipos.cuentas(0), "(43000001,43000009)");
  ui->EsperarRegistro("43010002").EsperarCaja(ui::vbNo, "¿Sumar nueva cuenta?");
  f->cuentas_Click(0);
  EXPECT_EQ(tipos.cuentas(0), "(43010002)");
  EXPECT_EQ(LeerValorConfigModelo("Modelo340", "", "", "CTA0"), "43010002");
  EXPECT_EQ(MarcaContado("43000001"), 0);
  EXPECT_EQ(MarcaContado("43000009"), 0);
  EXPECT_EQ(ElPrograma().ListaCuentasContado, "(43010002)");
  f.reset();
  f = Cargar();
  EXPECT_EQ(tipos.cuentas(0), "(43010002,43010002)") << "bajo 430 y bajo 4301";
  ui->EsperarRegistro("43000001").EsperarCaja(ui::vbYes, "¿Sumar nueva cuenta?");
  f->cuentas_Click(0);
  EXPECT_EQ(MarcaContado("43010002"), 1);
  f.reset();
  f = Cargar();
  EXPECT_EQ(tipos.cuentas(0), "(43000001,43010002,43010002)");
}

TEST_F(CuentasContadoConfigTest, SinDatosGlobalesNoSeRevisaHastaActivar) {
  ElPrograma().CarpetaDatosGlobales.clear();
  Poner("EmitidasErrores", "1");
  auto f = Cargar();
  EXPECT_FALSE(f->CondicionesRevisadas);
  EXPECT_EQ(f->EmitidasErrores.Value, 0);
  // Al activarse la ventana se revisa otra vez; entonces sí se cargan (y guardan) las opciones.
  ElPrograma().CarpetaDatosGlobales = Home().Unir("global/");
  f->Form_Activate();
  EXPECT_TRUE(f->CondicionesRevisadas);
  EXPECT_EQ(f->EmitidasErrores.Value, 1);
}

TEST_F(CuentasContadoConfigTest, OpcionSinBotonAcabaLaRevisionConUnAviso) {
  Poner("FechaPresentacion", "7");
  Poner("InformeErrores", "1");
  ui->EsperarCaja(ui::vbOK, "340");
  auto f = Cargar();
  EXPECT_FALSE(f->CondicionesRevisadas);
  EXPECT_EQ(f->InformeErrores.Value, 0) << "lo que venía detrás no se cargó";
  EXPECT_EQ(ElPrograma().ListaCuentasContado, "(43000009)") << "la lista ya estaba publicada";
}

}  // namespace
