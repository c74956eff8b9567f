// De extremo a extremo: la empresa de demostración abierta con la apertura real, su libro de un
// mes importado y clasificado, el mensaje de emitidas escrito por la librería compartida en su
// ruta exacta, válido con los esquemas de la Agencia y presentado al simulador por HTTPS.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "DLLGCol/transport/AjustesTransporte.h"
#include "InstalacionDemo.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "VentanaEmitidasPrueba.h"
#include "common/Configuracion.h"
#include "common/CrearObjeto.h"
#include "common/RegistroLibreria.h"
#include "crypto/AlmacenCertificados.h"
#include "host/AperturaEmpresa.h"
#include "host/InstanciaUnica.h"
#include "log/LogApi.h"
#include "issued/GeneracionEmitidas.h"
#include "issued/RegistrosEmitidas.h"
#include "support/AgenciaPrueba.h"
#include "support/EsquemasMensaje.h"

namespace {

namespace fs = std::filesystem;
const std::string kContrasena = "p12-emitidas-e2e";

class ImportacionEmitidasE2e : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    ahora_ = std::time(nullptr);
    agencia_ = std::make_unique<prueba::AgenciaEnMarcha>(kContrasena, ahora_);
    reloj->Poner(vb::FechaLocal(ahora_));
    demo::OpcionesDemo o;
    o.home = Home().Ruta();
    o.anio = 2025;
    o.facturasMes = 25;
    o.forzar = true;
    resultado_ = demo::CrearInstalacion(o);
    UtilidadesHost().SaveSetting("TIPOS340", "1", "", "VMMF");
  }
  // Abre la empresa de IVA o la de IGIC de la demostración, como al arrancar.
  void Abrir(bool igic) {
    if (igic) UtilidadesHost().SaveSetting("Active", resultado_.empresaIgic, "", "");
    ASSERT_EQ(LecturaInicialVelmorix(tipos_), ResultadoApertura::Abierta);
    ElPrograma().RegimenSeleccionado = igic ? 2 : 1;
    ElPrograma().NoAbrirInformeErrores = true;
    // La librería compilada, registrada como en el arranque, y lo que necesita para el simulador.
    const std::string libreria = FicheroLibreria("VxSIIGCol");
    fs::create_directories(fs::path(libreria).parent_path());
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
    RegistrarDLL("VxSIIGCol");
    certificados::Importar("My", prueba::LeerFichero(agencia_->pki.valido.pkcs12), kContrasena);
    prueba::EscribirFichero(Home().Unir("certs/ca.pem"), prueba::LeerFichero(agencia_->pki.caCertPem));
    UtilidadesHost().SaveSetting(VxSIIGCol::kAjusteServidoresPermitidos,
                                 std::string(VxSIIGCol::kDefectoServidoresPermitidos) + ",127.0.0.1",
                                 VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASII1_1.TXT"),
                            agencia::TextoFicheroEndpoints(1, agencia_->simulador.UrlBase()));
    prueba::EscribirFichero(Home().Unir("work/FICHEROSII/PROGRAMASIICANARIAS.txt"),
                            agencia::TextoFicheroEndpoints(2, agencia_->simulador.UrlBase()));
  }
  // Importa enero de 2025, genera el mensaje y lo presenta; devuelve los registros enviables.
  void DeUnMesHastaLaAgencia(bool igic) {
    Programa& p = ElPrograma();
    prueba::VentanaEmitidasPrueba ventana("01/01/25", "31/01/25", igic ? 2 : 1);
    ventana.tipos = tipos_;
    LeerEmitidasCol(ventana);
    ASSERT_TRUE(p.ColeccionEmitidas);
    const long registros = p.ColeccionEmitidas->Count();
    EXPECT_GE(registros, 10);
    EXPECT_EQ(ventana.filas, registros + 1);
    EXPECT_EQ(ventana.estados.back(), std::to_string(registros) + " Documentos Pendientes de Enviar");
    EXPECT_FALSE(p.ColeccionLibroIVA);
    EXPECT_FALSE(fs::exists(logapi::RutaRegistro())) << prueba::LeerFichero(logapi::RutaRegistro());
    long enviables = 0;
    for (const vb::Variant& v : *p.ColeccionEmitidas) {
      const auto r = ElementoDe<COLEMITIDAS>(v);
      EXPECT_EQ(r->COLEM01PERIODOLIQUIDACIONEJERCICIO, "2025");
      EXPECT_EQ(r->COLEM02PERIODOLIQUIDACIONPERIODO, "01");
      if (r->COLEM00ESTADOFACTURA < 3) ++enviables;
      EXPECT_LT(r->COLEM00ESTADOFACTURA, 3) << r->COLEM04NUMSERIEFACTURAEMISOR << "\n" << r->COLEM50INCIDENCIASFRA;
    }

    // El mensaje, en la carpeta de trabajo del año y el mes, con el nombre del NIF y la hora.
    ASSERT_TRUE(GenerarEmitidasXML("Emitidas", "A0"));
    const std::string ruta = p.RutaXmlGenerado;
    const std::string carpeta = LeerConfiguracion("CLSII", "", "", "SII");
    EXPECT_EQ(fs::path(ruta).parent_path(), fs::path(carpeta + "2025/01"));
    EXPECT_TRUE(std::regex_match(fs::path(ruta).filename().string(),
                                 std::regex(p.NifEmpresa + "_Emitidas_A0_[0-9]{12}\\.xml")))
        << ruta;
    const std::string mensaje = prueba::LeerFichero(ruta);
    EXPECT_EQ(prueba::ErroresEsquema(mensaje, !igic), std::vector<std::string>{});

    // Presentado al simulador con el certificado de la empresa.
    auto util = CrearObjeto("VxSIIGCol.SiiUtil");
    util->Invocar("CargarUrlsEnvio", {vb::Variant(igic ? 2 : 1)});
    util->Escribir("CertificadoActivo", vb::Variant(agencia_->pki.valido.nombre));
    const std::string respuesta =
        util->Invocar("Enviar_SII", {vb::Variant(ruta), vb::Variant(static_cast<int16_t>(0))}).ComoTexto();
    ASSERT_FALSE(respuesta.empty());
    const std::string texto = prueba::LeerFichero(respuesta);
    EXPECT_EQ(texto.find("Fault"), std::string::npos) << texto.substr(0, 2000);
    long correctos = 0;
    for (size_t i = texto.find(">Correcto<"); i != std::string::npos; i = texto.find(">Correcto<", i + 1)) ++correctos;
    // Uno por registro y el del envío entero.
    EXPECT_EQ(correctos, enviables + 1) << texto.substr(0, 3000);
  }
  void TearDown() override {
    SoltarInstanciaUnica();
    PruebaConPrograma::TearDown();
    agencia_.reset();
  }
  std::time_t ahora_ = 0;
  std::unique_ptr<prueba::AgenciaEnMarcha> agencia_;
  demo::ResultadoDemo resultado_;
  ConfiguracionTipos tipos_;  // las listas de tipos que llena la apertura
};

TEST_F(ImportacionEmitidasE2e, LibroDeIvaDeUnMesHastaLaAgencia) {
  Abrir(false);
  DeUnMesHastaLaAgencia(false);
}

TEST_F(ImportacionEmitidasE2e, LibroDeIgicDeUnMesHastaLaAgencia) {
  Abrir(true);
  DeUnMesHastaLaAgencia(true);
}

}  // namespace
