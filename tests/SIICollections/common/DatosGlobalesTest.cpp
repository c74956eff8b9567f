// Tablas de datos globales: apertura desde "GLOBAL_DIR", la carpeta pedida al usuario, el aviso de
// que no hay datos globales y los fallos de una tabla.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/DatosGlobales.h"
#include "common/Programa.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "SIICollections/common/PruebaPrograma.h"

namespace fs = std::filesystem;
using hosttable::HostTable;

namespace {

class DatosGlobales : public prueba::PruebaConPrograma {
protected:
  static std::string Ajuste() { return UtilidadesHost().GetSetting("GLOBAL_DIR", "", "", ""); }
  // Rutas abiertas de los cinco objetos, en el orden del programa.
  static std::vector<std::string> Abiertas() {
    Programa& p = ElPrograma();
    return {p.FicheroDatosGlobales.FileName(), p.FicheroDatosGlobales2.FileName(), p.FicheroDatCg.FileName(),
            p.FicheroModelos.FileName(), p.FicheroInmuebles.FileName()};
  }
  static void AnadirLineaGeneral(const std::string& carpeta) {
    HostTable t;
    t.Open(carpeta + "DatCg00.vxd");
    t.AddNew();
    t.SetField(1, 0, "GENERAL");
    t.Update();
  }
};

TEST_F(DatosGlobales, AbreLasCincoTablasDeLaCarpetaDelAjusteYLasCierra) {
  const std::string carpeta = CrearDatosGlobales();
  AnadirLineaGeneral(carpeta);
  AbrirDatosGlobales();
  Programa& p = ElPrograma();
  EXPECT_EQ(p.CarpetaDatosGlobales, carpeta);
  const std::vector<std::string> abiertas = Abiertas();
  const char* nombres[] = {"DATGL00.vxd", "DATGL00.vxd", "DatCg00.vxd", "Model00.vxd", "Inmue00.vxd"};
  for (size_t i = 0; i < abiertas.size(); ++i) EXPECT_EQ(fs::path(abiertas[i]).filename(), nombres[i]) << i;
  // Cada tabla queda en su primer registro.
  EXPECT_EQ(p.FicheroDatCg.Field(1).ComoTexto(), "GENERAL");
  EXPECT_TRUE(p.FicheroModelos.Eof());
  // Se puede volver a abrir (la auditoría de tablas lo hace) y el cierre las deja todas cerradas.
  AbrirDatosGlobales();
  EXPECT_EQ(p.FicheroDatCg.Field(1).ComoTexto(), "GENERAL");
  CerrarDatosGlobales();
  for (const std::string& r : Abiertas()) EXPECT_EQ(r, "");
  CerrarDatosGlobales();  // inofensivo
}

TEST_F(DatosGlobales, SinAjusteYSinCarpetaElegidaAvisaTambienEnDesatendidoYNoAbreNada) {
  for (bool desatendido : {false, true}) {
    ReiniciarPrograma();
    ElPrograma().ModoAutomatico = desatendido;
    ui->EsperarCarpeta("");
    ui->EsperarCaja(ui::vbOK, "NO HAY DATOS GLOBALES");
    AbrirDatosGlobales();
    ASSERT_FALSE(ui->cajas.empty());
    EXPECT_EQ(ui->cajas.back().texto,
              "NO HAY DATOS GLOBALES \r\nPor favor, cree los Datos Globales en Velmorix, a través del menú "
              "Herramientas / Datos Globales");
    EXPECT_EQ(ui->cajas.back().titulo, "Velmorix SII");
    EXPECT_EQ(ui->cajas.back().icono, ui::vbCritical);
    EXPECT_EQ(Ajuste(), "");
    EXPECT_EQ(ElPrograma().CarpetaDatosGlobales, "");
    for (const std::string& r : Abiertas()) EXPECT_EQ(r, "");
  }
  // La próxima vez vuelve a preguntar; una respuesta en blanco es como cancelar.
  ui->EsperarCarpeta("   ");
  ui->EsperarCaja(ui::vbOK, "NO HAY DATOS GLOBALES");
  AbrirDatosGlobales();
}

TEST_F(DatosGlobales, LaCarpetaElegidaSeGuardaConBarraFinal) {
  const std::string carpeta = CrearDatosGlobales();
  UtilidadesHost().SaveSetting("GLOBAL_DIR", "", "", "");
  // Sin barra: se le pone. Con barra (la raíz de un disco): vale tal cual, no es una cancelación.
  for (const std::string& elegida : {carpeta.substr(0, carpeta.size() - 1), carpeta}) {
    UtilidadesHost().SaveSetting("GLOBAL_DIR", "", "", "");
    ui->EsperarCarpeta(elegida);
    AbrirDatosGlobales();
    EXPECT_EQ(Ajuste(), carpeta) << elegida;
    EXPECT_EQ(ElPrograma().CarpetaDatosGlobales, carpeta);
    EXPECT_NE(ElPrograma().FicheroInmuebles.FileName(), "");
  }
}

TEST_F(DatosGlobales, UnaTablaQueFaltaSeAvisaConLaCarpetaYLasDemasSeAbren) {
  const std::string carpeta = CrearDatosGlobales();
  fs::remove(carpeta + "DatCg00.vxd");
  ui->EsperarCaja(ui::vbOK, "53");
  AbrirDatosGlobales();
  ASSERT_EQ(ui->cajas.size(), 1u);
  const std::string& texto = ui->cajas[0].texto;
  EXPECT_EQ(texto.rfind("53\r\n\r\n", 0), 0u) << texto;
  EXPECT_NE(texto.find("\r\n" + carpeta + "\r\n"), std::string::npos) << texto;
  EXPECT_EQ(texto.substr(texto.size() - 4), "  33") << texto;  // el paso de DatCg00
  EXPECT_EQ(ui->cajas[0].icono, ui::vbCritical);
  Programa& p = ElPrograma();
  EXPECT_NE(p.FicheroDatosGlobales2.FileName(), "");
  EXPECT_EQ(p.FicheroDatCg.FileName(), "");
  EXPECT_NE(p.FicheroModelos.FileName(), "");
  EXPECT_NE(p.FicheroInmuebles.FileName(), "");

  // En desatendido no se muestra nada.
  ReiniciarPrograma();
  ElPrograma().ModoAutomatico = true;
  AbrirDatosGlobales();
  EXPECT_EQ(ui->cajas.size(), 1u);
}

TEST_F(DatosGlobales, UnaCarpetaQueNoExisteSePasaPorAltoSinAviso) {
  // El ajuste guardado se usa tal cual; la carpeta no existe: error 76 en cada tabla, sin caja.
  UtilidadesHost().SaveSetting("GLOBAL_DIR", Home().Unir("no-existe/"), "", "");
  AbrirDatosGlobales();
  EXPECT_TRUE(ui->cajas.empty());
  EXPECT_EQ(ElPrograma().CarpetaDatosGlobales, Home().Unir("no-existe/"));
  for (const std::string& r : Abiertas()) EXPECT_EQ(r, "");
}

}  // namespace
