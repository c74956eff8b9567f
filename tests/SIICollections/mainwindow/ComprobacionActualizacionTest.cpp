// Comprobación de actualizaciones: comparación de versiones por componentes y pregunta.
#include <gtest/gtest.h>

#include <filesystem>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/CodificacionClaves.h"
#include "mainwindow/ComprobacionActualizacion.h"
#include "vb/VbError.h"

using namespace ventana;

namespace prueba {
namespace {

// Versions are compared one numeric component at a time. For "6.1.452" against "6.2.1", the second
// component decides (1 < 2). A missing component counts as zero, so "6.1.0" is not older than
// "6.1". An empty version or a non-numeric component gives false.
TEST(VersionMasNueva, ComparaComponenteAComponente) {
  struct Caso {
    const char* instalada;
    const char* ofrecida;
    bool nueva;
  } casos[] = {{"6.1.452", "6.1.453", true}, {"6.1.452", "6.2.1", true},  // 61452 > 621, pero 6.2 es posterior
               {"6.1.452", "6.1.452", false}, {"6.2.1", "6.1.452", false}, {"6.1", "6.1.1", true},
               {"6.1.0", "6.1", false},      {"", "6.1", false},          {"6.1.x", "6.2", false}};
  for (const Caso& c : casos) EXPECT_EQ(VersionMasNueva(c.instalada, c.ofrecida), c.nueva) << c.instalada << " " << c.ofrecida;
}

class Actualizacion : public PruebaConPrograma {
protected:
  // Writes a fake program into the folder saved under "directory". Its bytes hold
  // "VxSII.VersionFichero=" plus the version, ended by a NUL byte and padded with filler, so the
  // reader must find the marker inside the file and stop at the NUL.
  void Instalar(const std::string& version) {
    const std::string carpeta = Home().Unir("programas/");
    std::filesystem::create_directories(carpeta);
    UtilidadesHost().SaveSetting("directory", carpeta, "", "");
    EscribirFichero(carpeta + "VelmorixSII", "xx VxSII.VersionFichero=" + version + std::string(1, '\0') + "yy");
  }
  // A fake service that checks the request name and returns the encoded answer text.
  static ConsultaServicio Responde(const std::string& texto) {
    return [texto](const std::string& peticion) {
      EXPECT_EQ(peticion, "ACTUALIZAR_VELMORIXSII.PWD");
      return CodificarSecuencia(texto);
    };
  }
};

// A question appears only when a three-piece answer carries a newer third piece. Yes makes the
// check return true and No makes it return false.
TEST_F(Actualizacion, PreguntaSoloConUnaVersionMasNuevaYLaRespuestaDecide) {
  Instalar("6.1.452");
  ui->EsperarCaja(ui::vbYes, "Su versión de VelmorixSII es: 6.1.452\r\nLa actualización es: 6.2.1\r\n\r\n¿DESEA ACTUALIZAR?");
  EXPECT_TRUE(CompruebaActualizacion(Responde("a|b|6.2.1")));
  ui->EsperarCaja(ui::vbNo);
  EXPECT_FALSE(CompruebaActualizacion(Responde("a|b|6.1.453")));
  // Sin pregunta: misma versión, respuesta de dos o cuatro piezas, servicio caído.
  EXPECT_FALSE(CompruebaActualizacion(Responde("a|b|6.1.452")));
  EXPECT_FALSE(CompruebaActualizacion(Responde("a|6.3")));
  EXPECT_FALSE(CompruebaActualizacion(Responde("a|b|6.3|d")));
  // A service that raises error 5 stands for one that is down. The check must absorb the error and
  // return false.
  EXPECT_FALSE(CompruebaActualizacion([](const std::string&) -> std::string { vb::Raise(5, "caído"); }));
}

// With no program at the saved path there is nothing to compare, so even 9.9.9 asks nothing.
TEST_F(Actualizacion, SinProgramaInstaladoNoPregunta) {
  UtilidadesHost().SaveSetting("directory", Home().Unir("no-existe/"), "", "");
  EXPECT_FALSE(CompruebaActualizacion(Responde("a|b|9.9.9")));
}

// With no server configured, calling the query that ConsultaPorHttps returns raises VbError
// instead of returning text.
TEST_F(Actualizacion, SinServidorConfiguradoLaConsultaFallaSinRed) {
  EXPECT_THROW(ConsultaPorHttps()("x"), vb::VbError);
}

}  // namespace
}  // namespace prueba
