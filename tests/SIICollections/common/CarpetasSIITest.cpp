// Carpetas de los meses de la carpeta de trabajo SII.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/CarpetasSII.h"
#include "common/Configuracion.h"
#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace fs = std::filesystem;

namespace {

class CarpetasSIITest : public prueba::PruebaConPrograma {};

TEST_F(CarpetasSIITest, DoceMesesEnLaCarpetaDelAjuste) {
  const std::string trabajo = Home().Unir("D/SII/");
  // Stores the work folder under the CLSII key, and CrearCarpetasSII builds the year and month
  // folders inside it.
  GrabarConfiguracion("CLSII", trabajo, "", "SII", "1");
  CrearCarpetasSII("2024");
  for (int m = 1; m <= 12; ++m) {
    char mes[3];
    // Month folders are zero-padded to two digits, so month 1 is "01", and there is no folder 13.
    std::snprintf(mes, sizeof mes, "%02d", m);
    EXPECT_TRUE(fs::is_directory(trabajo + "2024/" + mes)) << mes;
  }
  EXPECT_FALSE(fs::exists(trabajo + "2024/13"));
}

TEST_F(CarpetasSIITest, PorOmisionLaCarpetaDeDatosMasSII) {
  // With no CLSII setting, the work folder is the host data folder plus "SII/".
  EXPECT_EQ(CarpetaTrabajoSII(), UtilidadesHost().DataFolder() + "SII/");
  CrearCarpetasSII("2026");
  EXPECT_TRUE(fs::is_directory(UtilidadesHost().DataFolder() + "SII/2026/12"));
}

TEST_F(CarpetasSIITest, UnAvisoPorCadaMesQueNoSePudoCrear) {
  const std::string trabajo = Home().Unir("D/SII/");
  GrabarConfiguracion("CLSII", trabajo, "", "SII", "1");
  // A plain file named 2024 sits where the year folder should be, so all twelve month folders
  // fail, and each failure raises its own exclamation box.
  prueba::EscribirFichero(trabajo + "2024", "un fichero donde iría la carpeta del año");
  for (int m = 1; m <= 12; ++m) ui->EsperarCaja(ui::vbOK, "No se han podido crear las carpetas de datos en " + trabajo + ".");
  CrearCarpetasSII("2024");
  ASSERT_EQ(ui->cajas.size(), 12u);
  EXPECT_EQ(ui->cajas[0].texto,
            "No se han podido crear las carpetas de datos en " + trabajo + ".\r\nPor favor contacte con servicio técnico");
  EXPECT_EQ(ui->cajas[0].icono, ui::vbExclamation);
}

}  // namespace
