// Mensaje de cobros en metálico con la librería real: válido con los esquemas de IVA y de IGIC
// con cada forma de contraparte (NIF, no censado, otra identificación); qué niveles deja fuera
// cada ajuste y cómo lo lista; sin registros no hay fichero ni cambia la última ruta; un tipo de
// comunicación sin cifra acaba la operación con su aviso.
#include "otherbooks/MensajeCobrosMetalico.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "CobrosMetalicoPrueba.h"
#include "files/Rutas.h"
#include "support/EsquemasMensaje.h"
#include "support/XPathMensaje.h"

namespace {

using namespace cobrosmetalico;

std::string Campo(const std::string& nombre) { return "//*[local-name()='" + nombre + "']"; }

class MensajeCobrosMetalicoTest : public prueba::PruebaCobrosMetalico {
protected:
  void SetUp() override {
    PruebaCobrosMetalico::SetUp();
    RegistrarLibreria();
    ElPrograma().RutaXmlGenerado = "ANTERIOR";
    ventana->Libroregistro.texto = "Cobros en Metalico";
  }
  std::string Mensaje() const { return prueba::LeerFichero(rutas::Resolver(ElPrograma().RutaXmlGenerado)); }
  std::vector<std::string> Excluidos() const {
    std::vector<std::string> v;
    for (const auto& l : ui->listados)
      for (const auto& f : l.filas) v.push_back(vb::Join(f, "\t"));
    return v;
  }
};

TEST_F(MensajeCobrosMetalicoTest, CadaFormaDeContraparteEsValidaEnIvaYEnIgic) {
  for (int regimen : {1, 2}) {
    SCOPED_TRACE(regimen);
    cobrosmetalico::SoltarColeccionCobrosMetalico();
    ElPrograma().RegimenSeleccionado = regimen;
    Cobro("43000001", "B12345674", 6000.01);
    auto nc = Cobro("43000002", "", 7250.5);
    nc->OM07ContraparteIDOtroIDType = "07";
    nc->OM08ContraparteIDOtroID = "X1234567L";
    auto fr = Cobro("43000003", "", 0.5);
    fr->OM06ContraparteIDOtroCodigoPais = "FR";
    fr->OM07ContraparteIDOtroIDType = "04";
    fr->OM08ContraparteIDOtroID = "FR12345678901";
    reloj->Avanzar(1000);
    ASSERT_TRUE(Generar_XML_CobrosEnMetalico(*ventana));
    const std::string ruta = ElPrograma().RutaXmlGenerado;
    EXPECT_NE(ruta.find("2025/0A/B76543214_OperacionesMetalico_A0_"), std::string::npos) << ruta;
    const std::string m = Mensaje();
    const auto errores = prueba::ErroresEsquema(m, regimen == 1);
    EXPECT_TRUE(errores.empty()) << errores.front() << "\n" << m;
    prueba::XPathMensaje x(m, regimen == 1);
    EXPECT_EQ(x.Valores(Campo("ImporteTotal")), (std::vector<std::string>{"6000.01", "7250.50", "0.50"}));
    EXPECT_EQ(x.Valores(Campo("IDType")), (std::vector<std::string>{"07", "04"}));
    EXPECT_EQ(x.Valores(Campo("CodigoPais")), (std::vector<std::string>{"ES", "FR"}));
    EXPECT_EQ(x.Valores("//*[local-name()='Contraparte']/*[local-name()='NIF']"),
              std::vector<std::string>{"B12345674"});
    EXPECT_EQ(x.Valores(Campo("TipoComunicacion")), std::vector<std::string>{"A0"});
  }
  EXPECT_TRUE(ui->listados.empty());
}

// Qué niveles entran con cada ajuste y con qué final se listan los que no (el del ajuste, no el
// del nivel del registro).
TEST_F(MensajeCobrosMetalicoTest, LosNivelesQueDejaFueraCadaAjuste) {
  struct Caso {
    bool avisos, errores;
    std::vector<std::string> dentro;
    const char* final;
  };
  const Caso casos[] = {
      {false, false, {"43000000", "43000001", "43000002"}, "al tener un error grave que impide su presentación"},
      {false, true, {"43000000", "43000001"}, "el no presentar registros con errores"},
      {true, false, {"43000000"}, "el no presentar registros con avisos"},
      {true, true, {"43000000"}, "el no presentar registros con avisos"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.avisos) + std::to_string(c.errores));
    SoltarColeccionCobrosMetalico();
    ui->listados.clear();
    ElPrograma().ExcluirAvisos = c.avisos;
    ElPrograma().ExcluirErrores = c.errores;
    for (int nivel = 0; nivel <= 3; ++nivel) Cobro("4300000" + std::to_string(nivel), "B12345674", 6500, nivel);
    reloj->Avanzar(1000);
    ASSERT_TRUE(Generar_XML_CobrosEnMetalico(*ventana));
    prueba::XPathMensaje x(Mensaje(), true);
    EXPECT_EQ(x.Valores(Campo("ImporteTotal")).size(), c.dentro.size());
    const auto fuera = Excluidos();
    ASSERT_EQ(fuera.size(), 4 - c.dentro.size());
    EXPECT_EQ(fuera.back(), "El registro de la cuenta 43000003 del cliente CLIENTE 43000003 ha sido excluido " +
                                std::string(c.avisos || c.errores ? "al tener en la configuración " : "") + c.final);
    EXPECT_EQ(ui->listados.back().titulo, "Incidencias en la presentación de cobros en metálico");
  }
}

TEST_F(MensajeCobrosMetalicoTest, SinRegistrosNoHayFicheroYUnTipoSinCifraSeAvisa) {
  // Colección vacía: nada.
  EXPECT_FALSE(Generar_XML_CobrosEnMetalico(*ventana));
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
  EXPECT_TRUE(ui->listados.empty());
  // Todos fuera: el listado sí, el fichero no.
  Cobro("43000001", "B12345674", 6500, 3);
  EXPECT_FALSE(Generar_XML_CobrosEnMetalico(*ventana));
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
  EXPECT_EQ(ui->listados.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Home().Unir("sii/2025")));
  // Un tipo de comunicación sin cifra acaba la operación con su caja.
  Cobro("43000002", "B12345674", 6500);
  ventana->cbcomunicacion.texto = "AX";
  ui->EsperarCaja(ui::vbOK, "no lleva cifra");
  EXPECT_FALSE(Generar_XML_CobrosEnMetalico(*ventana));
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
}

TEST_F(MensajeCobrosMetalicoTest, UnaEntidadSinPersonalidadLlevaSuRepresentante) {
  ElPrograma().NifEmpresa = "k1234567L";
  UtilidadesHost().SaveSetting("NIFRepresentante", "  12345678Z ", "k1234567L", "SII");
  Cobro("43000001", "B12345674", 6500);
  ASSERT_TRUE(Generar_XML_CobrosEnMetalico(*ventana));
  prueba::XPathMensaje x(Mensaje(), true);
  EXPECT_EQ(x.Valores(Campo("NIFRepresentante")), std::vector<std::string>{"12345678Z"});
}

// Un cliente que la búsqueda no supo identificar (sin tipo de identificación, nivel 0) es el error
// de su registro: queda fuera con nivel 3, en el listado y en sus incidencias, y los demás se
// declaran en un mensaje válido. Antes la librería rechazaba el mensaje entero.
TEST_F(MensajeCobrosMetalicoTest, UnClienteSinIdentificarNoDetieneLaDeclaracion) {
  for (bool automatico : {false, true}) {
    SCOPED_TRACE(automatico);
    SoltarColeccionCobrosMetalico();
    ui->listados.clear();
    ElPrograma().ModoAutomatico = automatico;
    ElPrograma().RegistroErroresAutomatico.Clear();
    Cobro("43000001", "B12345674", 6500);
    auto sinTipo = Cobro("43000002", "", 7000);
    sinTipo->OM06ContraparteIDOtroCodigoPais = "FR";
    sinTipo->OM08ContraparteIDOtroID = "FR998877";
    Cobro("43000003", "B87654323", 8000);
    reloj->Avanzar(1000);
    ASSERT_TRUE(Generar_XML_CobrosEnMetalico(*ventana));
    const std::string m = Mensaje();
    const auto errores = prueba::ErroresEsquema(m, true);
    EXPECT_TRUE(errores.empty()) << errores.front();
    prueba::XPathMensaje x(m, true);
    EXPECT_EQ(x.Valores(Campo("ImporteTotal")), (std::vector<std::string>{"6500.00", "8000.00"}));
    EXPECT_EQ(sinTipo->OM00EstadoRegistro, kErrorGrave);
    EXPECT_NE(sinTipo->OM12IncidenciaRegistro.find("tipo de identificación 0"), std::string::npos)
        << sinTipo->OM12IncidenciaRegistro;
    const auto fuera = Excluidos();
    ASSERT_EQ(fuera.size(), 1u);
    EXPECT_EQ(fuera[0].rfind("El registro de la cuenta 43000002 del cliente CLIENTE 43000002 no se ha presentado: ", 0), 0u)
        << fuera[0];
    const std::string registro = ElPrograma().RegistroErroresAutomatico.Text();
    EXPECT_EQ(registro.find("43000002") != std::string::npos, automatico) << registro;
  }
}

}  // namespace
