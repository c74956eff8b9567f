// Declaración responsable VeriFactu: textos con versión y fecha, PDF de una página, reescritura
// y una carpeta con el nombre del fichero.
#include <gtest/gtest.h>

#include <filesystem>

#include "SIICollections/common/PruebaPrograma.h"
#include "mainwindow/DeclaracionVeriFactu.h"
#include "support/Pdf.h"

using namespace ventana;

namespace prueba {
namespace {

// Every test starts with a company open, since the output path is built from
// ElPrograma().CarpetaDatos.
class Declaracion : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
  }
};

TEST_F(Declaracion, ImprimeUnaPaginaConLaVersionYLaFechaDelDiaYLaAbre) {
  DeclaracionVeriFactu d;
  EXPECT_EQ(d.LaDeclaracion[11], "En Madrid, a 15/01/2026. ");
  EXPECT_NE(d.LaDeclaracion[2].find("Velmorix SII versión " + VersionPrograma() + " CUMPLE"), std::string::npos);
  // Imprimir_Click returns the path it wrote, and the test expects that file to be opened exactly
  // once.
  const std::string ruta = d.Imprimir_Click();
  EXPECT_EQ(ruta, ElPrograma().CarpetaDatos + "Declaracionresponsable_SII.pdf");
  EXPECT_EQ(PaginasDePdf(ruta), 1);
  const std::string texto = TextoDePdf(ruta);
  EXPECT_NE(texto.find("MANIFIESTA Y DECLARA BAJO SU RESPONSABILIDAD"), std::string::npos) << texto;
  EXPECT_NE(texto.find(VersionPrograma()), std::string::npos);
  EXPECT_NE(texto.find("15/01/2026"), std::string::npos);
  EXPECT_NE(texto.find("Real Decreto 254/2025"), std::string::npos);
  ASSERT_EQ(ui->abiertos.size(), 1u);
  EXPECT_EQ(ui->abiertos[0], ruta);
  // Otro día, otra ventana: la nueva fecha sustituye a la del primer fichero.
  reloj->Poner(vb::Fecha::Desde(2026, 2, 3, 12));
  DeclaracionVeriFactu otra;
  otra.Imprimir_Click();
  EXPECT_NE(TextoDePdf(ruta).find("03/02/2026"), std::string::npos);
  EXPECT_EQ(TextoDePdf(ruta).find("15/01/2026"), std::string::npos);
}

// When the output path is a directory, FileOrFolder reports 2. Printing then shows a box, returns
// "", and neither deletes nor opens anything. A path that does not exist reports 0.
TEST_F(Declaracion, UnaCarpetaConElNombreNoSeBorraYSeAvisa) {
  const std::string ruta = DeclaracionVeriFactu::RutaSalida();
  std::filesystem::create_directories(ruta);
  EXPECT_EQ(DeclaracionVeriFactu::FileOrFolder(ruta), 2);
  ui->EsperarCaja(ui::vbOK, "carpeta");
  EXPECT_EQ(DeclaracionVeriFactu().Imprimir_Click(), "");
  EXPECT_TRUE(std::filesystem::is_directory(ruta));
  EXPECT_TRUE(ui->abiertos.empty());
  EXPECT_EQ(DeclaracionVeriFactu::FileOrFolder(ruta + "x"), 0);
}

}  // namespace
}  // namespace prueba
