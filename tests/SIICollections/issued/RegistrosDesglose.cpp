// Registros de desglose de emitidas que la librería lee por nombre.
#include "issued/RegistrosDesglose.h"

#include <gtest/gtest.h>

#include "support/Errores.h"

namespace {

// Each case writes a field under its exact name and reads it back with every even-indexed
// character lowercased, so name lookup must ignore case. Each case also checks the member count
// and the library name of the record's class.
TEST(RegistrosDesglose, SusCamposSeLeenYEscribenPorNombre) {
  struct Caso {
    std::shared_ptr<vb::Dispatch> objeto;
    // The expected number of members in the record's class, so a record that gains or loses a
    // field fails here.
    size_t campos;
    const char* campo;  // escrito tal cual y leído en mayúsculas y minúsculas mezcladas
    vb::Variant valor;
    // The expected text of the value read back. Numbers come back with a decimal comma and no
    // trailing zeros: 100.25 reads "100,25" and 2.0 reads "2". Text is returned unchanged,
    // including surrounding spaces such as " 123 ".
    const char* leido;
  };
  const Caso casos[] = {
      {std::make_shared<DETEMSUJEX>(), 2, "DETEMSUJEX01DETALLEXENTACAUSAEXENCION", vb::Variant("E6"), "E6"},
      {std::make_shared<DETEMSUJEX>(), 2, "DETEMSUJEX02DETALLEXENTABASEIMPONIBLE", vb::Variant(100.25), "100,25"},
      {std::make_shared<DETEMSUJNOEX>(), 6, "DETEMSUJNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA", vb::Variant(5.2), "5,2"},
      {std::make_shared<DETEMPSSUEX>(), 2, "DETEMPSSUEX01DETALLEEXENTACAUSAEXENCION", vb::Variant("E1"), "E1"},
      {std::make_shared<DETEMPSSUJNOEX>(), 4, "DETEMPSSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA", vb::Variant(21), "21"},
      {std::make_shared<DETEMENSUEX>(), 2, "DETEMENSUEX02DETALLEEXENTABASEIMPONIBLE", vb::Variant("3,5"), "3,5"},
      {std::make_shared<DETEMENSUNOEX>(), 6, "DETEMENSUNOEX01TIPONOEXENTA", vb::Variant("S2"), "S2"},
      {std::make_shared<DETARRENDAMIENTO>(), 2, "DETALLEINMUEBLESITUACIONINMUEBLE", vb::Variant(2.0), "2"},
      {std::make_shared<DETARRENDAMIENTO>(), 2, "DETALLEINMUEBLEREFERENCIACATASTRAL", vb::Variant(" 123 "), " 123 "},
      {std::make_shared<DETDATOSART25>(), 5, "DETALLEARTICULO2505IDDOCUMENTORART25APELLIDOSNOMBRENOTARIO",
       vb::Variant("Pérez"), "Pérez"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    EXPECT_EQ(c.objeto->Clase().Miembros().size(), c.campos);
    EXPECT_EQ(c.objeto->Clase().Biblioteca(), "VelmorixSII");
    c.objeto->Escribir(c.campo, c.valor);
    std::string mezclado = c.campo;
    // Lowercases positions 0, 2, 4 and so on, so "DETEMSUJEX" becomes "dEtEmSuJeX" and the read
    // cannot succeed by exact match.
    for (size_t i = 0; i < mezclado.size(); i += 2) mezclado[i] = static_cast<char>(std::tolower(mezclado[i]));
    EXPECT_EQ(c.objeto->Leer(mezclado).ComoTexto(), c.leido);
  }
}

// Assigning the typed member directly and then reading it by name must reach the same storage.
// Here 100 is assigned and read back as 100.0.
TEST(RegistrosDesglose, LosCamposTipadosSonLosMismosQueLosDeNombre) {
  auto linea = std::make_shared<DETEMSUJNOEX>();
  linea->DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = 100;
  EXPECT_EQ(linea->Leer("DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE").ComoDoble(), 100.0);
  EXPECT_EQ(linea->Leer("DETEMSUJNOEX01TIPONOEXENTA").ComoTexto(), "");  // texto vacío mientras no se fija
}

// Reading a name the record does not have must raise error 438 with source "VelmorixSII".
// prueba::ErrorDe runs the lambda and hands back what it raised.
TEST(RegistrosDesglose, UnCampoQueNoExisteDa438) {
  auto linea = std::make_shared<DETEMPSSUJNOEX>();
  // Las líneas de servicios no llevan recargo de equivalencia.
  auto e = prueba::ErrorDe([&] { linea->Leer("DETEMPSSUJNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA"); });
  // The assertion ends the test before e is dereferenced when no error came back.
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Numero(), 438);
  EXPECT_EQ(e->Origen(), "VelmorixSII");
}

}  // namespace
