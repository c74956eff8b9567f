// Baja de un cobro en metálico declarado, con "Solofichero" (se escribe y no se envía): la
// contraparte del mensaje según el tipo de identificación del registro de control, válida con los
// esquemas; sin confirmación o sin registro de control no se escribe nada.
#include "otherbooks/AnulacionCobroMetalico.h"

#include <gtest/gtest.h>

#include "CobrosMetalicoPrueba.h"
#include "files/Rutas.h"
#include "support/EsquemasMensaje.h"
#include "support/XPathMensaje.h"

namespace {

using namespace cobrosmetalico;

class AnulacionCobroMetalicoTest : public prueba::PruebaCobrosMetalico {
protected:
  void SetUp() override {
    PruebaCobrosMetalico::SetUp();
    RegistrarLibreria();
    UtilidadesHost().SaveSetting("Solofichero", "1", ElPrograma().NifEmpresa, "SII");
    ventana->Libroregistro.indice = 4;
    ElPrograma().RutaXmlGenerado = "ANTERIOR";
  }
};

TEST_F(AnulacionCobroMetalicoTest, LaContraparteSegunElTipoDelRegistro) {
  struct Caso {
    std::string tipo, pais;
    std::vector<std::string> nif, idOtro;  // NIF, o país, tipo e identificador
  };
  const Caso casos[] = {
      {"", "", {"B12345674"}, {}},
      {"07", "", {}, {"ES", "07", "B12345674"}},
      {"03", "FR", {}, {"FR", "03", "B12345674"}},
      // El certificado de residencia se da de baja como se dio de alta, no como NIF.
      {"05", "PT", {}, {"PT", "05", "B12345674"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.tipo);
    Nueva(envio::RutaTablaEstado(), hosttable::TipoTabla::Vxsii);
    Declarado("43000001", "B12345674", c.tipo, c.pais);
    reloj->Avanzar(1000);
    ui->EsperarCaja(ui::vbYes, "es irreversible");
    ui->EsperarCaja(ui::vbOK, "RECUERDE QUE ESTA INFORMACIÓN NO ESTA PRESENTADA");
    AnularCobroMetalico(*ventana, "43000001");
    ASSERT_NE(ElPrograma().RutaXmlGenerado, "ANTERIOR");
    EXPECT_NE(ElPrograma().RutaXmlGenerado.find("_BajaOpMetalicoAnual_"), std::string::npos);
    const std::string m = prueba::LeerFichero(rutas::Resolver(ElPrograma().RutaXmlGenerado));
    const auto errores = prueba::ErroresEsquema(m, true);
    EXPECT_TRUE(errores.empty()) << errores.front() << "\n" << m;
    prueba::XPathMensaje x(m, true);
    EXPECT_EQ(x.Valores("//*[local-name()='Contraparte']/*[local-name()='NIF']"), c.nif);
    std::vector<std::string> otro;
    for (const char* e : {"CodigoPais", "IDType", "ID"})
      for (const auto& v : x.Valores("//*[local-name()='IDOtro']/*[local-name()='" + std::string(e) + "']"))
        otro.push_back(v);
    EXPECT_EQ(otro, c.idOtro);
    EXPECT_EQ(x.Valores("//*[local-name()='Ejercicio']"), std::vector<std::string>{"2025"});
    EXPECT_TRUE(ElPrograma().SoloFicheroActivo);
  }
}

TEST_F(AnulacionCobroMetalicoTest, SinConfirmacionOSinRegistroNoSeEscribeNada) {
  Declarado("43000001");
  ui->EsperarCaja(ui::vbNo, "es irreversible");
  AnularCobroMetalico(*ventana, "43000001");
  // Una fila de pendientes (nunca declarada) o de otra forma de la cuenta no tiene registro.
  for (const char* cuenta : {"43000002", "4300000"}) {
    ui->EsperarCaja(ui::vbYes, "es irreversible");
    ui->EsperarCaja(ui::vbOK, "Ha ocurrido un error al intentar localizar el registro de cobro en metálico");
    AnularCobroMetalico(*ventana, cuenta);
  }
  EXPECT_EQ(ElPrograma().RutaXmlGenerado, "ANTERIOR");
}

}  // namespace
