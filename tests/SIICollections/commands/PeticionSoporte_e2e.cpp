// Órdenes 65 y 94: el diálogo de la petición de soporte con su código, producto, versión y empresa,
// y su envío por la cuenta de correo de los informes contra un servidor SMTP de prueba en
// 127.0.0.1; un envío que falla vuelve al diálogo con lo escrito; en desatendido no bloquea.
#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "commands/PeticionSoporte.h"
#include "common/CuentaCorreo.h"
#include "mainwindow/DeclaracionVeriFactu.h"
#include "support/LectorMime.h"
#include "support/ServidorSmtp.h"
#include "ui/UiDesatendida.h"

namespace prueba {
namespace {

class PeticionSoporteE2e : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    certificados_ = CrearCertificadosPrueba(Home().Unir("certs"));
    AbrirEmpresa("01", "B12345674");
    ElPrograma().NombreFiscalEmpresa = "Distribuciones Demo SL";
  }
  ServidorSmtp& Servidor() {
    servidor_ = std::make_unique<ServidorSmtp>(certificados_, ServidorSmtp::Opciones{});
    Ajuste(kAjusteSmtpServidor, "127.0.0.1");
    Ajuste(kAjusteSmtpPuerto, std::to_string(servidor_->Puerto()));
    Ajuste(kAjusteSmtpFicheroCA, certificados_.ficheroCA);
    return *servidor_;
  }
  static void Ajuste(const char* clave, const std::string& valor) {
    UtilidadesHost().SaveSetting(clave, valor, kSeccionCorreo, "SII");
  }
  static std::function<ui::AccionSoporte(ui::PeticionSoporte&)> Escribir(std::string texto, ui::AccionSoporte a) {
    return [texto, a](ui::PeticionSoporte& p) {
      p.texto = texto;
      return a;
    };
  }
  CertificadosPrueba certificados_;
  std::unique_ptr<ServidorSmtp> servidor_;
};

TEST_F(PeticionSoporteE2e, LaPeticionLlevaCodigoProductoVersionYEmpresaYSaleEnElCorreo) {
  ServidorSmtp& s = Servidor();
  ui->EsperarSoporte(Escribir("No puedo enviar\nlas recibidas <de enero>", ui::AccionSoporte::Enviar))
      .EsperarCaja(ui::vbOK, "La petición se ha enviado a soporte@velmorix.es.");
  ventana::AbrirPeticionSoporte("AS", "");
  ASSERT_EQ(ui->peticiones.size(), 1u);
  const ui::PeticionSoporte& p = ui->peticiones[0];
  EXPECT_EQ(p.titulo, "Petición de soporte");
  EXPECT_EQ(p.codigo, "AS");
  EXPECT_EQ(p.producto, "VelmorixSII");
  EXPECT_EQ(p.version, ventana::VersionPrograma());
  EXPECT_EQ(p.empresa, "Distribuciones Demo SL (NIF B12345674)");
  EXPECT_EQ(p.destinatario, ventana::kCorreoSoporteDefecto);

  auto sesiones = s.Sesiones(1);
  ASSERT_EQ(sesiones.size(), 1u);
  EXPECT_TRUE(sesiones[0].tls);
  EXPECT_EQ(sesiones[0].destinatarios, std::vector<std::string>{"soporte@velmorix.es"});
  const ParteMime m = LeerMime(sesiones[0].datos);
  EXPECT_EQ(DescodificarCabeceraMime(m.Cabecera("Subject")),
            "Petición AS VelmorixSII " + ventana::VersionPrograma() + " B12345674");
  ASSERT_EQ(m.partes.size(), 2u);
  EXPECT_EQ(m.partes[0].cuerpo, "Petición AS\r\nProducto: VelmorixSII " + ventana::VersionPrograma() +
                                    "\r\nEmpresa: Distribuciones Demo SL (NIF B12345674)\r\n\r\nNo puedo enviar\r\n"
                                    "las recibidas <de enero>");
  EXPECT_NE(m.partes[1].cuerpo.find("las recibidas &lt;de enero&gt;"), std::string::npos) << m.partes[1].cuerpo;
}

// Control de calidad (94) con el nombre del producto y la dirección del ajuste. Sin texto se pide;
// un envío que falla lo dice y vuelve al diálogo con lo escrito, que se puede copiar o cancelar.
TEST_F(PeticionSoporteE2e, SinTextoSePideYUnEnvioFallidoVuelveAlDialogoConLoEscrito) {
  Ajuste(ventana::kAjusteCorreoSoporte, "calidad@velmorix.es");
  Ajuste(kAjusteSmtpServidor, "127.0.0.1");
  Ajuste(kAjusteSmtpPuerto, std::to_string(PuertoCerrado()));
  std::string visto;
  ui->EsperarSoporte(Escribir("  ", ui::AccionSoporte::Enviar))
      .EsperarCaja(ui::vbOK, "Escriba qué necesita")
      .EsperarSoporte(Escribir("Revisar el control", ui::AccionSoporte::Enviar))
      .EsperarCaja(ui::vbOK, "No se ha podido enviar la petición por correo")
      .EsperarSoporte([&](ui::PeticionSoporte& p) {
        visto = p.texto;
        return ui::AccionSoporte::Cancelar;
      });
  ventana::AbrirPeticionSoporte("99", "VelmorixSII");
  EXPECT_EQ(visto, "Revisar el control");
  ASSERT_EQ(ui->peticiones.size(), 3u);
  EXPECT_EQ(ui->peticiones[0].titulo, "Control de calidad");
  EXPECT_EQ(ui->peticiones[0].codigo, "99");
  EXPECT_EQ(ui->peticiones[0].destinatario, "calidad@velmorix.es");
  EXPECT_NE(ui->cajas[1].texto.find("calidad@velmorix.es"), std::string::npos);
}

TEST_F(PeticionSoporteE2e, EnDesatendidoNoBloqueaNiEnviaNada) {
  auto desatendida = std::make_shared<ui::UiDesatendida>();
  ui::EstablecerUi(desatendida);
  ventana::AbrirPeticionSoporte("AS", "");
  ui::EstablecerUi(ui);
  EXPECT_EQ(desatendida->Anotaciones(), std::vector<std::string>{"Petición de soporte: AS"});
}

}  // namespace
}  // namespace prueba
