// Los códigos de país y de estado miembro que admiten los mensajes son exactamente los de las
// listas de los esquemas del repositorio (la de países es la misma en los dos juegos).
#include "DLLGCol/builders/TablasPaises.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "DLLGCol/Enumeraciones.h"
#include "support/Entorno.h"

namespace {

using namespace VxSIIGCol;

// Valores de la enumeración de un tipo simple del esquema.
std::set<std::string> ListaDelEsquema(const std::string& juego, const std::string& tipo) {
  const std::string xsd = prueba::LeerFichero(std::string(VXSII_SCHEMAS_DIR) + "/" + juego + "/SuministroInformacion.xsd");
  const auto inicio = xsd.find("simpleType name=\"" + tipo + "\"");
  EXPECT_NE(inicio, std::string::npos) << tipo;
  const std::string cuerpo = xsd.substr(inicio, xsd.find("</simpleType>", inicio) - inicio);
  std::set<std::string> r;
  const std::regex valor("enumeration value=\"([A-Z]{2})\"");
  for (auto i = std::sregex_iterator(cuerpo.begin(), cuerpo.end(), valor); i != std::sregex_iterator(); ++i)
    r.insert((*i)[1].str());
  return r;
}

TEST(TablasPaises, LosPaisesAdmitidosSonLosDelEsquema) {
  std::set<std::string> admitidos;
  for (const auto& m : MiembrosCodigoPaises)
    if (EsPaisDelEsquema(m.nombre.substr(0, 2))) admitidos.insert(std::string(m.nombre.substr(0, 2)));
  EXPECT_EQ(admitidos, ListaDelEsquema("aeat", "CountryType2"));
  EXPECT_EQ(admitidos, ListaDelEsquema("atc", "CountryType2"));
  EXPECT_FALSE(EsPaisDelEsquema("fr"));
  EXPECT_FALSE(EsPaisDelEsquema(""));
}

TEST(TablasPaises, EstadosMiembrosPorNumeroYPorCodigo) {
  std::set<std::string> miembros;
  for (int n = 1; n <= 28; ++n) {
    const std::string c = CodigoEstadoMiembro(n);
    EXPECT_TRUE(EsEstadoMiembro(c)) << n;
    miembros.insert(c);
  }
  EXPECT_EQ(miembros, ListaDelEsquema("aeat", "CountryMiembroType"));
  EXPECT_EQ(CodigoEstadoMiembro(11), "FR");
  EXPECT_EQ(CodigoEstadoMiembro(0), "");
  EXPECT_EQ(CodigoEstadoMiembro(29), "");
  EXPECT_FALSE(EsEstadoMiembro("US"));
}

}  // namespace
