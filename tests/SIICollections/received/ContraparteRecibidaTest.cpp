// Identificación de la contraparte: tabla global, tabla de la empresa y deducida del NIF.
#include "received/ContraparteRecibida.h"

#include <gtest/gtest.h>

#include "SIICollections/received/LecturaRecibidasPrueba.h"

namespace {

using recibidas::BuscarDatosContraparte;
using recibidas::ContraparteRecibida;

// Fixture for the counterpart lookup; each test opens its own company table in the fixture's
// `datos` and adds records with `Registro`.
class ContraparteRecibidaTest : public prueba::PruebaRecibidas {
protected:
  // Appends one record, setting each listed field (at index 0) from its text. Any field not listed
  // keeps whatever the new record starts with. `Update` commits the row so the lookup that follows
  // can read it.
  static void Registro(hosttable::HostTable& t, std::initializer_list<std::pair<int16_t, std::string>> campos) {
    t.AddNew();
    for (const auto& [campo, valor] : campos) t.SetField(campo, 0, vb::Variant(valor));
    t.Update();
  }
  hosttable::HostTable datos;
};

TEST_F(ContraparteRecibidaTest, SinDatosGlobalesBuscaEnLaEmpresa) {
  ASSERT_TRUE(datos.Open(ElPrograma().CarpetaDatos + "datos01.vxd"));
  // The stored "06" and empty country still come back as "02" and "Es-España", as the expectations
  // below show.
  Registro(datos, {{1, "40000009"}, {3, "ESB1"}, {2, "Vacío"}, {15, ""}, {26, "1"}, {27, "06"}});
  Registro(datos, {{1, "40000010"}, {3, "PT1"}, {2, "Luso"}, {15, "po"}, {27, "04"}});
  Registro(datos, {{1, "40000011"}, {3, ""}, {2, "Por cuenta"}, {15, "34"}});
  ContraparteRecibida c = BuscarDatosContraparte("ESB1", datos, "", true);
  EXPECT_EQ(c.pais, "Es-España");
  EXPECT_EQ(c.tipoId, "02");
  EXPECT_EQ(c.nombre, "Vacío");
  EXPECT_EQ(c.criterioCaja, std::optional<bool>(true));
  // "po" is returned as "PT". With field 26 absent, the cash criterion is false rather than unset.
  c = BuscarDatosContraparte("PT1", datos, "", true);
  EXPECT_EQ(c.pais, "PT");  // el esquema no admite "PO": también en esta tabla
  EXPECT_EQ(c.tipoId, "04");
  EXPECT_EQ(c.criterioCaja, std::optional<bool>(false));
  // With an empty identifier, the account " 40000011" (with its leading space) still finds the
  // third record by field 1.
  c = BuscarDatosContraparte("", datos, " 40000011", true);
  EXPECT_EQ(c.nombre, "Por cuenta");
}

TEST_F(ContraparteRecibidaTest, ConDatosGlobalesSoloBuscaEnLaGlobal) {
  const std::string carpeta = CrearDatosGlobales();
  Programa& p = ElPrograma();
  p.CarpetaDatosGlobales = carpeta;
  ASSERT_TRUE(p.FicheroDatosGlobales2.Open(carpeta + "DATGL00.vxd"));
  // The global name joins fields 27 and 2, trims and uppercases: "Silva" + "Lda" gives "SILVA
  // LDA".
  Registro(p.FicheroDatosGlobales2, {{3, "PT999"}, {27, "Silva"}, {2, "Lda"}, {15, "PO"}, {77, "04"}});
  Registro(p.FicheroDatosGlobales2, {{3, "B1"}, {27, "uno"}, {2, "dos"}, {15, "1"}});
  // Las dos partes con el mismo texto (la razón social en ambas): el nombre va una vez.
  Registro(p.FicheroDatosGlobales2, {{3, "B2"}, {27, "Seguros Mutua SA "}, {2, " Seguros Mutua SA"}, {15, "ES"}});
  ASSERT_TRUE(datos.Open(p.CarpetaDatos + "datos01.vxd"));
  Registro(datos, {{3, "SOLOEMPRESA"}, {2, "No se mira"}});
  ContraparteRecibida c = BuscarDatosContraparte("PT999", datos, "", true);
  EXPECT_EQ(c.pais, "PT");
  EXPECT_EQ(c.tipoId, "04");
  EXPECT_EQ(c.nombre, "SILVA LDA");
  c = BuscarDatosContraparte("B2", datos, "", true);
  EXPECT_EQ(c.nombre, "SEGUROS MUTUA SA");
  c = BuscarDatosContraparte("B1", datos, "", true);
  EXPECT_EQ(c.nombre, "UNO DOS");
  EXPECT_EQ(c.pais, "Es-España");
  EXPECT_EQ(c.tipoId, "");  // tal como está guardado
  // SOLOEMPRESA exists only in the company table, so it is not found. Its country comes from its
  // first two letters, and the type is "06" with the fourth argument false.
  c = BuscarDatosContraparte("SOLOEMPRESA", datos, "", false);
  EXPECT_FALSE(c.encontrada);
  EXPECT_EQ(c.pais, "SO");
  EXPECT_EQ(c.tipoId, "06");  // variante global, empresa de IGIC
  p.FicheroDatosGlobales2.Close();
}

TEST_F(ContraparteRecibidaTest, NoEncontradaSeDeduceDelIdentificador) {
  ASSERT_TRUE(datos.Open(ElPrograma().CarpetaDatos + "datos01.vxd"));
  struct Caso {
    const char* nif;
    const char* pais;
    const char* tipo;
  };
  const Caso casos[] = {
      {"B12345674", "ES", "02"},  // NIF español válido
      {"FR12345", "FR", "02"},    {"POABC", "PT", "02"}, {"Fr123", "FR", "04"}, {"po1", "PT", "04"},
      {"123456", "", "06"},        {"X", "", "06"},       // un carácter: sin segundo, como los de cifras
      {"", "antes", "99"},          // vacío: como venía
  };
  for (const Caso& c : casos) {
    // The account "NOESTA" matches no record. "antes" and "99" come back unchanged only for the
    // empty identifier.
    const ContraparteRecibida r = BuscarDatosContraparte(c.nif, datos, "NOESTA", true, "antes", "99");
    EXPECT_EQ(r.pais, c.pais) << c.nif;
    EXPECT_EQ(r.tipoId, c.tipo) << c.nif;
    EXPECT_EQ(r.nombre, "") << c.nif;
    // A counterpart that is not found never carries a cash criterion.
    EXPECT_FALSE(r.criterioCaja.has_value()) << c.nif;
  }
}

}  // namespace
