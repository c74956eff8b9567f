// Identificadores únicos de registro con el reloj falso y nombres de ficheros provisionales.
#include <gtest/gtest.h>

#include <unordered_set>

#include "common/IdUnico.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"

namespace {

class IdUnicoTest : public prueba::PruebaConPrograma {};

TEST_F(IdUnicoTest, IdExactoAUnaHoraFija) {
  struct {
    vb::Fecha hora;
    int16_t contadorAntes;
    const char* id;
  } casos[] = {
      {vb::Fecha::Desde(2026, 3, 7, 9, 5, 4), 11, "0307090504340012"},     // mes 3 y segundo 4 sin cero
      {vb::Fecha::Desde(2025, 12, 31, 23, 59, 59), 0, "123123595912590001"},  // 18 caracteres
      {vb::Fecha::Desde(2026, 1, 1, 0, 0, 0), 41, "0101000000100042"},
  };
  for (const auto& c : casos) {
    reloj->Poner(c.hora);
    ElPrograma().ContadorIdUnico = c.contadorAntes;
    EXPECT_EQ(GenerarIdUnico(), c.id);
  }
}

TEST_F(IdUnicoTest, ElContadorNuncaLlegaA9999) {
  EXPECT_EQ(GenerarIdUnico().substr(12), "0001");  // el primero tras arrancar
  ElPrograma().ContadorIdUnico = 9997;
  const std::string a = GenerarIdUnico();
  const std::string b = GenerarIdUnico();
  const std::string c = GenerarIdUnico();
  EXPECT_EQ(a.substr(a.size() - 4), "9998");
  EXPECT_EQ(b.substr(b.size() - 4), "0000");
  EXPECT_EQ(c.substr(c.size() - 4), "0001");
  EXPECT_EQ(a.substr(0, a.size() - 4), c.substr(0, c.size() - 4)) << "en el mismo segundo sólo cambia el contador";
}

// Más de 9999 identificadores en un segundo: el contador da la vuelta y repetiría los primeros. El
// libre salta los tomados y, agotado el segundo, espera justo hasta el siguiente: ninguno se repite.
TEST_F(IdUnicoTest, ElLibreNoRepiteNingunoAunqueElContadorDeLaVuelta) {
  reloj->Poner(vb::Fecha::Desde(2026, 3, 7, 9, 5, 4), 250);
  std::unordered_set<std::string> tomados;
  const auto tomado = [&](const std::string& id) { return tomados.count(id) > 0; };
  for (int i = 0; i < 12000; ++i) ASSERT_TRUE(tomados.insert(GenerarIdUnicoLibre(tomado)).second) << i;
  EXPECT_EQ(reloj->dormidoMs, 751) << "hasta el segundo siguiente, no más";
  EXPECT_EQ(vb::FormatoFecha(vb::Now(), "hh:mm:ss"), "09:05:05");
}

TEST_F(IdUnicoTest, FicheroTemporalEsperaAQueCambieElSegundo) {
  reloj->Poner(vb::Fecha::Desde(2026, 3, 7, 9, 5, 4));
  const std::string primero = NombreFicheroTemporal();
  EXPECT_EQ(primero, UtilidadesHost().WorkFilePath("VM~20260307090504" "34.TMP"));
  prueba::EscribirFichero(primero, "ocupado");
  const std::string siguiente = NombreFicheroTemporal();
  EXPECT_EQ(siguiente, UtilidadesHost().WorkFilePath("VM~20260307090505" "35.TMP"));
  EXPECT_GE(reloj->dormidoMs, 1000);
}

}  // namespace
