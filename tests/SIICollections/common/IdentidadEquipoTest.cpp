// Identidad del puesto: usuario, equipo y MAC del primer adaptador real.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "common/IdentidadEquipo.h"
#include "common/Programa.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace {

// Tests replace the adaptor list. TearDown passes nullptr so later tests go back to the system's
// adaptors.
class IdentidadEquipoTest : public prueba::PruebaConPrograma {
protected:
  void TearDown() override {
    EstablecerFuenteAdaptadores(nullptr);
    PruebaConPrograma::TearDown();
  }
  void Adaptadores(std::vector<AdaptadorRed> lista) {
    // The lambda holds its own copy of the list, so it stays valid after the argument is gone.
    EstablecerFuenteAdaptadores([lista] { return lista; });
  }
};

const AdaptadorRed kBucle{"lo", 1, true, true, "00:00:00:00:00:00"};

// The chosen MAC belongs to the first adaptor with an IP that is not loopback, or, if that one has
// none, to the first adaptor with any MAC. All-zero MACs and loopback never count, and the list
// ends every MAC with " | ".
TEST_F(IdentidadEquipoTest, MacDelPrimerAdaptadorConIp) {
  struct {
    const char* nombre;
    std::vector<AdaptadorRed> adaptadores;
    const char* mac;
    const char* lista;
  } casos[] = {
      {"el primero con IP que no es el bucle local",
       {kBucle, {"eth0", 2, false, false, "52:54:00:00:00:01"}, {"eth1", 3, true, false, "52:54:00:00:00:02"}},
       "52:54:00:00:00:02", "52:54:00:00:00:01 | 52:54:00:00:00:02 | "},
      {"el primero con IP no tiene MAC: la primera de cualquiera",
       {kBucle, {"tun0", 2, true, false, ""}, {"docker0", 3, false, false, "02:42:AC:11:00:01"}},
       "02:42:AC:11:00:01", "02:42:AC:11:00:01 | "},
      {"MAC toda a ceros no cuenta", {kBucle, {"tun0", 2, true, false, "00:00:00:00:00:00"}}, "", ""},
      {"ninguno", {}, "", ""},
  };
  for (const auto& c : casos) {
    Adaptadores(c.adaptadores);
    IdentificacionEquipo();
    EXPECT_EQ(ElPrograma().DireccionesMAC, c.mac) << c.nombre;
    EXPECT_EQ(ListaDireccionesMAC(), c.lista) << c.nombre;
  }
}

TEST_F(IdentidadEquipoTest, UsuarioDeLaBaseDeCuentasYNombreDelEquipo) {
  IdentificacionEquipo();  // con los adaptadores de verdad
  // The user must match the password-database entry for the effective user id.
  EXPECT_EQ(ElPrograma().UsuarioEquipo, std::string(getpwuid(geteuid())->pw_name));
  char nombre[256] = {};
  // The buffer keeps a final zero even if the host name is truncated.
  gethostname(nombre, sizeof nombre - 1);
  EXPECT_EQ(ElPrograma().NombreEquipo, nombre);
  EXPECT_NE(ElPrograma().DireccionesMAC, "00:00:00:00:00:00");
  // No loopback adaptor's MAC may appear in the list.
  for (const auto& a : AdaptadoresDelSistema()) {
    if (a.bucleLocal) {
      EXPECT_EQ(ListaDireccionesMAC().find(a.mac + " | "), std::string::npos);
    }
  }
}

}  // namespace
