// Mensaje de consulta de la conciliación: qué lleva según el libro y las cajas, que valida con el
// esquema de consultas y que sin mensaje nuevo no queda nada que enviar.
#include "reconciliation/ConsultaConciliacion.h"

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/Endpoints.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "SIICollections/reconciliation/ConciliacionPrueba.h"
#include "ValidadorEsquemas.h"
#include "common/Programa.h"

namespace {

using namespace conciliacion;

class ConsultaConciliacion : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    prueba::PrepararLibreriaIva(Home().Unir("sii") + "/");
    Programa& p = ElPrograma();
    p.NifEmpresa = "B12345674";
    p.NombreFiscalEmpresa = "EMPRESA DEMO";
    p.EsEmpresaIVA = true;
  }
  void TearDown() override {
    VxSIIGCol::ReiniciarEstado();
    PruebaConPrograma::TearDown();
  }
  // Las clases de la librería creadas aquí; se guarda el detalle para mirarlo.
  CrearObjetoLibreria Crear() {
    return [this](const std::string& nombre) -> std::shared_ptr<vb::Dispatch> {
      if (nombre == "VxSIIGCol.SiiConsultas") return consulta_ = std::make_shared<VxSIIGCol::SiiConsultas>();
      return detalle_ = std::make_shared<VxSIIGCol::DetalleConsultas>();
    };
  }
  std::vector<std::string> Errores(const std::string& ruta, bool iva = true) {
    std::string texto = prueba::LeerFichero(ruta);
    if (texto.rfind("\xEF\xBB\xBF", 0) == 0) texto.erase(0, 3);
    return agencia::ValidadorEsquemas(VXSII_SCHEMAS_DIR)
        .ValidarTexto(iva ? agencia::Regimen::Aeat : agencia::Regimen::Atc, agencia::Esquema::ConsultaLR, texto);
  }
  std::shared_ptr<VxSIIGCol::SiiConsultas> consulta_;
  std::shared_ptr<VxSIIGCol::DetalleConsultas> detalle_;
};

TEST_F(ConsultaConciliacion, EmitidasConClaveDePaginacion) {
  ASSERT_TRUE(Consultar_Hacienda({" emitidas ", "07/01/2024", " A58818501 ", " F-1 "}, "03", "2024", Crear()));
  const std::string ruta = ElPrograma().RutaXmlGenerado;
  ASSERT_FALSE(ruta.empty());
  EXPECT_NE(ruta.find("Conciliacion"), std::string::npos);
  EXPECT_TRUE(Errores(ruta).empty());
  const std::string texto = prueba::LeerFichero(ruta);
  EXPECT_NE(texto.find("<sum:Periodo>03</sum:Periodo>"), std::string::npos);
  EXPECT_NE(texto.find("<sum:NumSerieFacturaEmisor>F-1</sum:NumSerieFacturaEmisor>"), std::string::npos);
  EXPECT_NE(texto.find("<sum:FechaExpedicionFacturaEmisor>07-01-2024</sum:FechaExpedicionFacturaEmisor>"),
            std::string::npos);
  EXPECT_EQ(detalle_->zOPT_Emitidas_ClavePaginacion_IDEmisorFactura_NIF, "A58818501");
  EXPECT_EQ(detalle_->zOPT_Emitidas_FacturaModificada, VxSIIGCol::FacturaModificada::NoConsultar);
}

// Cajas que no entran en el mensaje: sin NIF no hay clave; una fecha que no lo es no se pone.
TEST_F(ConsultaConciliacion, CajasIncompletasOFechasNoValidas) {
  ASSERT_TRUE(Consultar_Hacienda({"Emitidas", "31/02/2024", "", "F-1"}, "03", "2024", Crear()));
  EXPECT_EQ(detalle_->zOPT_Emitidas_ClavePaginacion_NumSerieFacturaEmisor, "");
  EXPECT_EQ(detalle_->zOPT_Emitidas_IDFactura_FechaExpedicion_dd_mm_yyyy, vb::Fecha());
  EXPECT_TRUE(Errores(ElPrograma().RutaXmlGenerado).empty());

  reloj->Avanzar(1000);  // otro nombre de fichero
  ASSERT_TRUE(Consultar_Hacienda({"Emitidas", "", "A58818501", ""}, "03", "2024", Crear()));
  EXPECT_EQ(detalle_->zOPT_Emitidas_ClavePaginacion_IDEmisorFactura_NIF, "A58818501");
  EXPECT_EQ(detalle_->zOPT_Emitidas_ClavePaginacion_NumSerieFacturaEmisor, "");

  // Recibidas con letras en la fecha: un aviso y el mensaje sin la fecha, en IGIC.
  ElPrograma().EsEmpresaIVA = false;
  VxSIIGCol::Estado().VersionEsquema = "1.0";
  VxSIIGCol::Estado().FicheroVersion = VxSIIGCol::FicheroVersionSii(2);
  reloj->Avanzar(1000);
  ui->EsperarCaja(ui::vbOK, "13");
  ASSERT_TRUE(Consultar_Hacienda({"RECIBIDAS", "letras", "", ""}, "03", "2024", Crear()));
  EXPECT_EQ(detalle_->zOPT_Recibidas_FacturaModificada, VxSIIGCol::FacturaModificada::NoConsultar);
  EXPECT_TRUE(Errores(ElPrograma().RutaXmlGenerado, false).empty());
}

TEST_F(ConsultaConciliacion, OtroLibroOUnMensajeQueNoSeEscribeNoDejanNadaQueEnviar) {
  ElPrograma().RutaXmlGenerado = "anterior.xml";
  EXPECT_FALSE(Consultar_Hacienda({"Otras", "", "", ""}, "03", "2024", Crear()));
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "anterior.xml");
  EXPECT_FALSE(consulta_);

  // La librería no puede escribir: carpeta de trabajo que es un fichero.
  prueba::EscribirFichero(Home().Unir("bloqueo"), "x");
  VxSIIGCol::Estado().RutaSii = Home().Unir("bloqueo") + "/";
  ui->EsperarCaja(ui::vbOK);
  EXPECT_FALSE(Consultar_Hacienda({"Emitidas", "", "", ""}, "03", "2024", Crear()));
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "");
}

TEST_F(ConsultaConciliacion, RotuloDeProgreso) {
  EXPECT_EQ(Respxml_1_progress(0), "Procesando el Fichero de respuesta de la Agencia Tributaria 0%");
  EXPECT_EQ(Respxml_1_progress(100), "Procesando el Fichero de respuesta de la Agencia Tributaria 100%");
  EXPECT_EQ(reloj->eventos, 2);
}

}  // namespace
