// Aviso de inmuebles sin referencia catastral: el fichero de texto (en la página de códigos del
// sistema, sólo el último texto), el documento abierto y la caja; en desatendido, sólo la línea.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SIICollections/common/PruebaPrograma.h"
#include "receivedmessages/AvisoReferenciaCatastral.h"

namespace {

using recibidas::Ver_Informe;

class AvisoReferenciaCatastral : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    // The report file is read from the host's work path, so each test first makes sure a work
    // folder exists under the test home.
    std::filesystem::create_directories(Home().Unir("work"));
  }
  std::string Fichero() {
    // Binary mode keeps "\r\n" and single-byte characters exactly as written. A missing file
    // yields "", the same as an empty one.
    std::ifstream f(UtilidadesHost().WorkFilePath("SinReferenciaCatastral.txt"), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(AvisoReferenciaCatastral, EscribeAbreYAvisa) {
  // One OK box is queued for each of the two calls below.
  ui->EsperarCaja(ui::vbOK, "Referencia Catastral Declarada").EsperarCaja(ui::vbOK, "Referencia Catastral Declarada");
  Ver_Informe("primero");
  Ver_Informe("Almacén\r\nCalle Mayor 1");
  // Only the second text survives, and "é" is stored as one byte.
  EXPECT_EQ(Fichero(), "Almac\xE9n\r\nCalle Mayor 1");
  ASSERT_EQ(ui->abiertos.size(), 2u);
  EXPECT_NE(ui->abiertos[1].find("SinReferenciaCatastral.txt"), std::string::npos);
}

TEST_F(AvisoReferenciaCatastral, SinTextoNiFicheroNiCaja) {
  // Text made only of spaces counts as none.
  Ver_Informe("   ");
  EXPECT_TRUE(ui->abiertos.empty());
  EXPECT_EQ(Fichero(), "");
}

TEST_F(AvisoReferenciaCatastral, EnDesatendidoSoloLaLineaDeAviso) {
  ElPrograma().ModoAutomatico = true;
  // The warning list outlives a single test, so it is emptied before and after.
  recibidas::AvisosVerInforme().Clear();
  Ver_Informe("");
  // Even with empty text, one tab-separated line is logged and no file is written.
  EXPECT_EQ(recibidas::AvisosVerInforme().Text(),
            "Ver Informe\t0001. Existen documentos relacionados con Inmuebles que no tienen Referencia Catastral "
            "Declarada. Revise el documento y corrijalos antes de enviarlos.\r\n");
  EXPECT_EQ(Fichero(), "");
  recibidas::AvisosVerInforme().Clear();
}

}  // namespace
