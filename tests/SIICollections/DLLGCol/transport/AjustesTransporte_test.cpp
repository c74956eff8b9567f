// Ajustes de red: lo de por omisión y los valores que no sirven (un tiempo de espera de 0 sería
// "sin límite" para el cliente HTTP).
#include "DLLGCol/transport/AjustesTransporte.h"

#include "hostutilities/HostUtilities.h"
#include "support/Entorno.h"

namespace {

class AjustesPrueba : public prueba::PruebaConEntorno {
protected:
  void Poner(const char* clave, const std::string& valor) {
    UtilidadesHost().SaveSetting(clave, valor, VxSIIGCol::kSeccionTransporte, VxSIIGCol::kProgramaAjustes);
  }
};

TEST_F(AjustesPrueba, PorOmision) {
  auto a = VxSIIGCol::LeerAjustesTransporte();
  EXPECT_EQ(a.segundosConexion, 30);
  EXPECT_EQ(a.segundosRespuesta, 900);
  EXPECT_EQ(a.permitidos,
            (std::vector<std::string>{"agenciatributaria.gob.es", "aeat.es", "gobiernodecanarias.org", "navarra.es"}));
  EXPECT_EQ(a.servidorActualizaciones, "");
}

TEST_F(AjustesPrueba, TiemposQueNoSirvenValenLoDePorOmision) {
  struct Caso {
    const char* valor;
    long segundos;
  } casos[] = {{"1800", 1800}, {" 60 ", 60}, {"0", 900}, {"-5", 900}, {"abc", 900}, {"", 900}, {"999999", 900}};
  for (const auto& c : casos) {
    Poner(VxSIIGCol::kAjusteSegundosRespuesta, c.valor);
    EXPECT_EQ(VxSIIGCol::LeerAjustesTransporte().segundosRespuesta, c.segundos) << c.valor;
  }
}

}  // namespace
