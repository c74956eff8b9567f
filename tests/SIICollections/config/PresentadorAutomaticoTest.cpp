// Panel del presentador automático: el consentimiento, la regla de la frecuencia, las
// comprobaciones del arranque y el lanzamiento de un presentador de prueba con su argumento.
#include <gtest/gtest.h>

#include <filesystem>

#include "SIICollections/config/PruebaConfig.h"
#include "crypto/Secretos.h"
#include "host/AperturaEmpresa.h"
#include "hostutilities/HostUtilities.h"

namespace {

using config::FrmConfig;

// Fixture for the automatic presenter panel. It loads the window over the fixture company, can
// install a program for the window to find, and can preset every field that starting requires.
class PresentadorAutomaticoTest : public prueba::PruebaConfig {
protected:
  FrmConfig& Cargar() {
    v = std::make_unique<FrmConfig>(tipos, puertos);
    v->Form_Load();
    return *v;
  }
  // Un programa cualquiera hace de presentador (nunca se ejecuta: lo anota el puerto de pruebas).
  std::string InstalarPresentador() {
    // The presenter file is a stub shell script in the test home folder.
    const std::string ruta = Home().Unir("Quorvane");
    prueba::EscribirFichero(ruta, "#!/bin/sh\n");
    // The window finds the presenter through this setting in the ProgramasHermanos section.
    UtilidadesHost().SaveSetting("Quorvane", ruta, "ProgramasHermanos", "SII");
    return ruta;
  }
  // Panel listo para arrancar.
  FrmConfig& ConConsentimientoCompleto() {
    // Hour "08" matches a list entry, and frequency 0 means every day.
    for (auto [k, val] : {std::pair{"Consentimiento", "1"}, {"Horas", "08"}, {"Minutos", "30"}, {"DiasEnvio", "0"},
                          {"EnviarEmitidas", "1"}, {"CorreoAviso", "avisos@empresa.es"}})
      Poner(k, val);
    // Stored encrypted and equal to the fixture's company key "ab12", so the password check passes
    // when starting.
    Poner("PASS", CifrarClavePresentador("ab12"));
    return Cargar();
  }
  config::PuertosConfig puertos;
  std::unique_ptr<FrmConfig> v;
};

TEST_F(PresentadorAutomaticoTest, CargaSinConsentimientoParaElPresentadorYDeshabilitaElPanel) {
  // EstadoResidente lives in the empty section, not the company section; loading without consent
  // resets it to "0".
  Poner("EstadoResidente", "1", "");
  Poner("PASS", "guardada");
  FrmConfig& f = Cargar();
  EXPECT_EQ(Ajuste("EstadoResidente", ""), "0");
  EXPECT_EQ(Ajuste("PASS"), "guardada") << "la carga no toca la contraseña";
  EXPECT_FALSE(f.Libro[0].Enabled || f.Horas.Enabled || f.CorreoAviso.Enabled || f.CONTRASENAVELMORIX.Enabled);
  // Among these controls, only the frequency stays enabled.
  EXPECT_TRUE(f.DiasEnvio.Enabled) << "la frecuencia sigue habilitada tras la carga";
  EXPECT_TRUE(f.EstadoResidente[2].Visible);
  EXPECT_FALSE(f.EstadoResidente[0].Visible || f.EstadoResidente[1].Visible);
  EXPECT_EQ(f.Label7_7.Caption, "Iniciar Presentador Automático");
  EXPECT_TRUE(Auditados().empty());
}

TEST_F(PresentadorAutomaticoTest, CargaConConsentimientoMuestraLoGuardadoSinReescribirlo) {
  Poner("Consentimiento", "1");
  Poner("Viernes", "0");
  Poner("Sabado", "1");
  Poner("Horas", "8");  // no es ninguna entrada ("08"): nada elegido
  Poner("Minutos", "05");
  Poner("PASS", CifrarClavePresentador("otra"));
  // The certificate list has CRLF lines with a blank line; the combo gets only the non-blank
  // names.
  puertos.leerCertificados = [] { return std::string("Empresa Demo\r\n  \r\nOtro\r\n"); };
  const std::string antes = Ajuste("PASS");
  FrmConfig& f = Cargar();
  // Dias[4] is Friday and Dias[5] is Saturday; their stored values are shown as they are.
  EXPECT_EQ(f.Dias[4].Value, 0);
  EXPECT_EQ(f.Dias[5].Value, 1);
  EXPECT_FALSE(f.Dias[5].Enabled) << "los días siguen a la frecuencia";
  EXPECT_EQ(f.Horas.ListIndex, -1);
  EXPECT_EQ(f.Minutos.Text, "05");
  // The box shows the decrypted stored password.
  EXPECT_EQ(f.CONTRASENAVELMORIX.Text, "otra");
  EXPECT_EQ(Ajuste("PASS"), antes) << "el consentimiento no reescribe la contraseña guardada";
  EXPECT_EQ(f.Combo1.List, (std::vector<std::string>{"Empresa Demo", "Otro"}));
}

TEST_F(PresentadorAutomaticoTest, FrecuenciaMarcaLosDias) {
  Poner("Consentimiento", "1");
  FrmConfig& f = Cargar();
  const char* dias[7] = {"Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo"};
  struct {
    long posicion;
    const char* marcas;
  } casos[] = {{1, "1010101"}, {2, "1001001"}, {0, "1111111"}};
  for (const auto& c : casos) {
    f.DiasEnvio.Elegir(c.posicion);
    EXPECT_EQ(Ajuste("DiasEnvio"), std::to_string(c.posicion));
    for (int i = 0; i < 7; ++i) {
      EXPECT_EQ(f.Dias[static_cast<size_t>(i)].Value, c.marcas[i] - '0') << dias[i];
      // Sólo se guarda el día que cambia; los demás siguen sin ajuste (como "0").
      EXPECT_EQ(Ajuste(dias[i], "B12345678", "0"), std::string(1, c.marcas[i])) << dias[i];
    }
  }
  // Text that matches no entry stores -1. Sunday, marked by position 0 just before, is saved back
  // as "0".
  f.DiasEnvio.PonerTexto("Cada cuatro");  // ninguna entrada
  EXPECT_EQ(Ajuste("DiasEnvio"), "-1");
  EXPECT_EQ(Ajuste("Domingo"), "0");
}

TEST_F(PresentadorAutomaticoTest, RetirarElConsentimientoVaciaElPanelYPara) {
  FrmConfig& f = ConConsentimientoCompleto();
  const std::string pass = Ajuste("PASS");
  // Withdrawing consent stops the presenter and clears the emitted-book flag, the days and the
  // hour. The frequency, the email and the stored password remain, while the password box is
  // emptied.
  f.Consentimiento.Poner(0);
  EXPECT_EQ(Ajuste("Consentimiento"), "0");
  EXPECT_EQ(Ajuste("EstadoResidente", ""), "0");
  EXPECT_EQ(Ajuste("EnviarEmitidas"), "0");
  EXPECT_EQ(Ajuste("Lunes", "B12345678", "0"), "0");
  EXPECT_EQ(Ajuste("Horas"), "");
  EXPECT_EQ(Ajuste("DiasEnvio"), "0") << "la frecuencia se queda";
  EXPECT_EQ(Ajuste("CorreoAviso"), "avisos@empresa.es");
  EXPECT_EQ(f.CONTRASENAVELMORIX.Text, "");
  EXPECT_EQ(Ajuste("PASS"), pass);
  // Volver a darlo deja libros, días y hora vacíos: arrancar pide el horario.
  f.Consentimiento.Poner(1);
  // Consent enables the books and days again.
  EXPECT_TRUE(f.Libro[0].Enabled && f.Dias[0].Enabled);
  ui->EsperarCaja(ui::vbOK, "No se ha establecido un horario");
  f.EstadoResidente_Click(0);
  EXPECT_EQ(f.Foco, "Horas");
}

TEST_F(PresentadorAutomaticoTest, ArranqueCompruebaEnOrdenYLanzaConLaClaveDeLaEmpresa) {
  FrmConfig& f = ConConsentimientoCompleto();
  // Stored as RutaEmpresa once a start is attempted, even when the presenter is not found.
  ElPrograma().RutaEmpresaActiva = "/datos/EMP01.VXT";
  struct Caso {
    std::function<void()> estropear, arreglar;
    const char* aviso;
    const char* foco;
  } casos[] = {
      {[&] { f.DiasEnvio.PonerTexto(""); }, [&] { f.DiasEnvio.Elegir(0); }, "los días de presentación", "DiasEnvio"},
      {[&] { f.Libro[0].Poner(0); }, [&] { f.Libro[0].Poner(1); }, "al menos un libro", "Libro(0)"},
      {[&] { f.CorreoAviso.Poner("  "); }, [&] { f.CorreoAviso.Poner("x"); }, "un correo", "CorreoAviso"},
  };
  for (const Caso& c : casos) {
    c.estropear();
    ui->EsperarCaja(ui::vbOK, c.aviso);
    f.EstadoResidente_Click(0);
    EXPECT_EQ(f.Foco, c.foco);
    // A failed check leaves the presenter stopped.
    EXPECT_EQ(Ajuste("EstadoResidente", "", "0"), "0");
    c.arreglar();
  }
  // Sin programa instalado: lo dice, queda parado y las elecciones siguen guardadas.
  ui->EsperarCaja(ui::vbOK, "No ha sido posible localizar el presentador");
  f.EstadoResidente_Click(0);
  EXPECT_EQ(Ajuste("EstadoResidente", ""), "0");
  EXPECT_EQ(Ajuste("RutaEmpresa"), "/datos/EMP01.VXT");
  EXPECT_EQ(f.Label7_7.Caption, "Iniciar Presentador Automático");

  const std::string ruta = InstalarPresentador();
  f.EstadoResidente_Click(0);
  ASSERT_EQ(ui->programas.size(), 1u);
  // The presenter is launched with one argument: the company identifier the fixture passed to
  // AbrirEmpresa.
  EXPECT_EQ(ui->programas[0], (std::vector<std::string>{ruta, "B12345678"}));
  EXPECT_EQ(Ajuste("EstadoResidente", ""), "1");
  EXPECT_EQ(f.Label7_7.Caption, "Parar Presentador Automático");
  EXPECT_TRUE(f.EstadoResidente[1].Visible);
  // Button 1 stops it again and shows the start button.
  f.EstadoResidente_Click(1);
  EXPECT_EQ(Ajuste("EstadoResidente", ""), "0");
  EXPECT_TRUE(f.EstadoResidente[0].Visible);
  // Neither starting nor stopping writes audit rows.
  EXPECT_TRUE(Auditados().empty());
}

TEST_F(PresentadorAutomaticoTest, ContrasenaErroneaAlArrancarCuentaUnIntento) {
  FrmConfig& f = ConConsentimientoCompleto();
  InstalarPresentador();
  f.CONTRASENAVELMORIX.Poner("mala");
  // Seven earlier attempts would close the program from the password box, but the start path only
  // counts one more.
  ElPrograma().IntentosClave = 7;  // el arranque nunca acaba el programa
  ui->EsperarCaja(ui::vbOK, "no coincide con la empresa de Velmorix, el proceso no se podrá ejecutar");
  f.EstadoResidente_Click(0);
  EXPECT_EQ(ElPrograma().IntentosClave, 8);
  EXPECT_EQ(f.CONTRASENAVELMORIX.Text, "");
  EXPECT_FALSE(f.Cerrada);
  // A wrong password means nothing is launched.
  EXPECT_TRUE(ui->programas.empty());
}

TEST_F(PresentadorAutomaticoTest, LaContrasenaDelCertificadoSeGuardaCifrada) {
  FrmConfig& f = ConConsentimientoCompleto();
  f.PASSWORDCERTIFICATE.Poner("s3creta");
  const std::string guardada = Ajuste("PassCertificadoAutomatico");
  EXPECT_TRUE(secretos::EsCifrado(guardada));
  EXPECT_EQ(guardada.find("s3creta"), std::string::npos);
  // The key name is passed to decryption, so the stored text decrypts only under that name.
  EXPECT_EQ(secretos::Descifrar(guardada, "PassCertificadoAutomatico"), "s3creta");
}

}  // namespace
