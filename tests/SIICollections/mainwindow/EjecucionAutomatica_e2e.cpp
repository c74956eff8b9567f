// De extremo a extremo: "VelmorixSII AUTOMATICO" sobre una instalación temporal de
// demostración presenta las emitidas del año en curso de la empresa al simulador de la agencia,
// guarda cada veredicto, escribe el registro de la ejecución y manda el informe al servidor SMTP
// de la prueba. Una segunda ejecución no presenta nada nuevo ni pierde nada.
#include <gtest/gtest.h>

#include <filesystem>

#include "PruebaAgenciaVentana.h"
#include "common/CuentaCorreo.h"
#include "mainwindow/EjecucionAutomatica.h"
#include "support/LectorMime.h"
#include "support/ServidorSmtp.h"

namespace {

using namespace ventana;
namespace fs = std::filesystem;
const std::string kDestino = "cliente@empresa-demo.es";

class EjecucionAutomaticaE2e : public prueba::PruebaAgenciaVentana {
protected:
  void SetUp() override {
    PruebaAgenciaVentana::SetUp();
    Preparar(0, 4);
    const std::string nif = demo_.nifIva;
    // "EnviarEmitidas" lo deja la demostración.
    UtilidadesHost().SaveSetting("CorreoAviso", kDestino, nif, "SII");
    UtilidadesHost().SaveSetting("Certificado", agencia_->pki.valido.nombre, nif, "SII");
    certificadosSmtp_ = prueba::CrearCertificadosPrueba(Home().Unir("smtp"));
    smtp_ = std::make_unique<prueba::ServidorSmtp>(certificadosSmtp_, prueba::ServidorSmtp::Opciones{});
    UtilidadesHost().SaveSetting(kAjusteSmtpServidor, "127.0.0.1", kSeccionCorreo, "SII");
    UtilidadesHost().SaveSetting(kAjusteSmtpPuerto, std::to_string(smtp_->Puerto()), kSeccionCorreo, "SII");
    UtilidadesHost().SaveSetting(kAjusteSmtpFicheroCA, certificadosSmtp_.ficheroCA, kSeccionCorreo, "SII");
  }

  // Una ejecución desatendida entera, como el proceso arrancado con "AUTOMATICO".
  void Ejecutar() {
    ventana_.reset();
    SoltarInstanciaUnica();
    ReiniciarPrograma();
    envio::ReiniciarEstadoEnvio();
    ventana_ = std::make_unique<FrmSII>(PuertosReales());
    ventana_->Form_Load("AUTOMATICO");
    ventana_->Form_Activate();
  }

  prueba::CertificadosPrueba certificadosSmtp_;
  std::unique_ptr<prueba::ServidorSmtp> smtp_;
};

TEST_F(EjecucionAutomaticaE2e, PresentaElAnoDeLaEmpresaYUnaSegundaEjecucionNoPresentaNadaNuevo) {
  Ejecutar();
  EXPECT_EQ(terminaciones, 1);
  EXPECT_EQ(ventana_->AUTOMATICOL, "Cerrando");
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  const auto estados = Estados();
  EXPECT_GE(Total(estados), 20);
  EXPECT_EQ(estados.count(""), 0u);
  const std::string log = prueba::LeerFichero(RutaRegistroAutomatico());
  std::cout << log;
  EXPECT_NE(log.find("Generando Emitidas"), std::string::npos);
  EXPECT_NE(log.find("Correo del informe a " + kDestino), std::string::npos);
  // El informe llega al servidor SMTP con los listados que se escribieron.
  const auto sesiones = smtp_->Sesiones(1);
  ASSERT_EQ(sesiones.size(), 1u);
  EXPECT_EQ(sesiones[0].destinatarios, std::vector<std::string>{kDestino});
  const Programa& p = ElPrograma();
  for (const std::string* informe : {&p.InformeAdjunto3, &p.InformeAdjunto4})
    if (!informe->empty()) EXPECT_TRUE(fs::exists(*informe)) << *informe;

  // Otra ejecución: nada nuevo a la agencia y la tabla de estado igual.
  reloj->Avanzar(60000);
  Ejecutar();
  EXPECT_EQ(terminaciones, 2);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 1);
  EXPECT_EQ(Estados(), estados);
  std::cout << prueba::LeerFichero(RutaRegistroAutomatico());
}

// Todo el texto de un correo (cuerpos de todas las partes, descodificados).
std::string Textos(const prueba::ParteMime& m) {
  std::string t = m.cuerpo;
  for (const auto& p : m.partes) t += Textos(p);
  return t;
}

TEST_F(EjecucionAutomaticaE2e, SinCertificadoSoloGeneraYElCorreoDiceQuePasoEnLugarDeSinDatos) {
  UtilidadesHost().SaveSetting("Certificado", "Sin Certificado", demo_.nifIva, "SII");
  Ejecutar();
  EXPECT_EQ(terminaciones, 1);
  EXPECT_EQ(agencia_->simulador.Almacen().ContarEnvios(), 0);  // sólo el fichero
  EXPECT_EQ(Total(Estados()), 0);
  const auto sesiones = smtp_->Sesiones(1);
  ASSERT_EQ(sesiones.size(), 1u);
  const std::string texto = Textos(prueba::LeerMime(sesiones[0].datos));
  EXPECT_NE(texto.find("0002. No se puede presentar en hacienda sin un certificado"), std::string::npos) << texto;
  EXPECT_EQ(texto.find("No se han encontrado datos"), std::string::npos) << texto;
  const std::string log = prueba::LeerFichero(RutaRegistroAutomatico());
  EXPECT_NE(log.find("[RegistroErroresAutomatico]"), std::string::npos) << log;
}

}  // namespace
