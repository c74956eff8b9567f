// Tabla de tipos impositivos: índice de un código, fichero en el formato del anfitrión, carga,
// marcas de las listas y ruta de los ficheros de conceptos.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "common/Programa.h"
#include "common/TiposImpuesto.h"
#include "hostutilities/HostUtilities.h"
#include "SIICollections/common/PruebaPrograma.h"
#include "vb/VbError.h"

namespace fs = std::filesystem;

namespace {

RegistroTipoImpuesto Tipo(std::string descripcion, std::string clase, std::string marca, float porcentaje,
                          float recargo) {
  return RegistroTipoImpuesto{std::move(descripcion), std::move(clase), std::move(marca), porcentaje, recargo};
}

class TiposImpuesto : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    carpetaComun = Home().Unir("tipos/");
    fs::create_directories(carpetaComun);
    UtilidadesHost().SaveSetting("Iva_Dir", carpetaComun, "", "");
    Programa& p = ElPrograma();
    p.CarpetaDatos = Home().Unir("datos/");
    p.NumeroEmpresa = "01";
    fs::create_directories(p.CarpetaDatos);
  }
  // Fichero común con los tipos 1 a 4 (los demás no están: el fichero es más corto).
  void EscribirComun() {
    EscribirFicheroTiposImpuesto(carpetaComun + "IVA03.VXF",
                                 {Tipo("EXENTO", "", "E", 0, 0), Tipo("IVA REDUCIDO Ñ", "D1", "I", 10, 1.4f),
                                  Tipo("IGIC GENERAL", "S", std::string("I\0", 2), 7, 0),
                                  Tipo("IMPORTACION", "X", "IA", 21, 5.2f)});
  }
  std::string carpetaComun;
};

TEST(IndiceTipoImpuesto, CodigosDeCifrasYDeLetra) {
  const std::pair<const char*, long> casos[] = {
      {"", 0},     {"7", 0},     {"070", 0},   {"07", 7},    {"99", 99},   {" 7", 7},    {".5", 0},
      {"00", 0},   {"A0", 100},  {"A9", 109},  {"B0", 110},  {"T9", 299},  {"U0", 300},  {"BZ", 110},
      {"U1", 301}, {"a0", 420},
  };
  for (const auto& [codigo, indice] : casos) EXPECT_EQ(IndiceTipoImpuesto(codigo), indice) << codigo;
}

TEST(IndiceTipoImpuesto, UnIndiceFueraDeLaTablaEsErrorNoUnaLecturaFuera) {
  ReiniciarPrograma();
  const Programa& p = ElPrograma();
  for (const char* codigo : {"U1", "a0", "Z9"}) {
    try {
      (void)p.TablaMarcasTipo(IndiceTipoImpuesto(codigo));
      ADD_FAILURE() << codigo << " no dio error";
    } catch (const vb::VbError& e) {
      EXPECT_EQ(e.Numero(), vb::errSubindice) << codigo;
    }
  }
  EXPECT_THROW((void)p.TablaTiposImpuesto(-1), vb::VbError);
  // "00" da el índice 0, que nunca se carga: un tipo en blanco.
  EXPECT_EQ(p.TablaTiposImpuesto(IndiceTipoImpuesto("00")).Descripcion, "");
}

TEST_F(TiposImpuesto, ElFicheroTieneElFormatoDelAnfitrion) {
  EscribirComun();
  std::string b = prueba::LeerFichero(carpetaComun + "IVA03.VXF");
  ASSERT_EQ(b.size(), 4u * 33u);
  // Registro 2: descripción ANSI rellena de blancos, clase, marca, tipo y recargo en float LE.
  std::string r2 = b.substr(33, 33);
  EXPECT_EQ(r2.substr(0, 21), "IVA REDUCIDO \xD1       ");
  EXPECT_EQ(r2.substr(21, 2), "D1");
  EXPECT_EQ(r2.substr(23, 2), "I ");
  EXPECT_EQ(r2.substr(25, 4), std::string("\x00\x00\x20\x41", 4));  // 10.0f
  EXPECT_EQ(b.substr(66 + 23, 2), std::string("I\0", 2));
}

TEST_F(TiposImpuesto, LaCargaLlenaLosHuecos1a300YDejaEl0EnBlanco) {
  EscribirComun();
  Programa& p = ElPrograma();
  p.TablaTiposImpuesto(200) = Tipo("VIEJO", "", "", 1, 1);  // una carga sustituye cada hueco
  CargarTiposIVA03();
  EXPECT_EQ(p.TablaTiposImpuesto(2).Descripcion, "IVA REDUCIDO Ñ       ");
  EXPECT_FLOAT_EQ(p.TablaTiposImpuesto(2).Porcentaje, 10.0f);
  EXPECT_FLOAT_EQ(p.TablaTiposImpuesto(2).Recargo, 1.4f);
  EXPECT_EQ(p.TablaTiposImpuesto(3).Marca, std::string("I\0", 2));
  EXPECT_EQ(p.TablaTiposImpuesto(IndiceTipoImpuesto("04")).Clase, "X ");
  // Más allá del final del fichero: en blanco.
  EXPECT_EQ(p.TablaTiposImpuesto(5).Descripcion, "");
  EXPECT_EQ(p.TablaTiposImpuesto(200).Descripcion, "");
  EXPECT_EQ(p.TablaTiposImpuesto(0).Descripcion, "");
  // La carga no toca las claves: eso lo hace el marcado.
  EXPECT_EQ(p.TablaMarcasTipo(3), "");
}

TEST_F(TiposImpuesto, ElMarcadoCopiaLasClavesYMarcaLasListas3y4) {
  std::vector<RegistroTipoImpuesto> tipos(300);
  tipos[0] = Tipo("A", "", "I", 0, 0);
  tipos[1] = Tipo("B", "", std::string("I\0", 2), 0, 0);
  tipos[2] = Tipo("C", "", "IA", 0, 0);
  tipos[3] = Tipo("D", "", "P", 0, 0);
  tipos[299] = Tipo("U0", "Y1", " P", 0, 0);  // índice 300: posición 299 de la lista
  EscribirFicheroTiposImpuesto(carpetaComun + "IVA03.VXF", tipos);
  std::vector<std::pair<int, long>> marcadas;
  MarcarTiposIVA03([&](int lista, long posicion) { marcadas.emplace_back(lista, posicion); });
  EXPECT_EQ(marcadas, (std::vector<std::pair<int, long>>{{3, 0}, {3, 1}, {4, 3}, {4, 299}}));
  const Programa& p = ElPrograma();
  EXPECT_EQ(p.TablaMarcasTipo(2), std::string("I\0", 2));  // tal como se lee
  EXPECT_EQ(p.TablaClasesTipo(300), "Y1");
  EXPECT_EQ(p.TablaMarcasTipo(0), "");
}

TEST_F(TiposImpuesto, EmpresaConTiposPropiosSinFicheroCopiaElComun) {
  EscribirComun();
  Programa& p = ElPrograma();
  p.IvaPorEmpresa = true;
  CargarTiposIVA03();
  std::string propio = p.CarpetaDatos + "IVA0301.VXF";
  ASSERT_TRUE(fs::exists(propio));
  EXPECT_EQ(prueba::LeerFichero(propio), prueba::LeerFichero(carpetaComun + "IVA03.VXF"));
  EXPECT_EQ(p.TablaTiposImpuesto(1).Marca, "E ");
  // Desde ahora manda el fichero de la empresa.
  EscribirFicheroTiposImpuesto(propio, {Tipo("PROPIO", "", "P", 4, 0)});
  CargarTiposIVA03();
  EXPECT_EQ(p.TablaTiposImpuesto(1).Descripcion.substr(0, 6), "PROPIO");
}

TEST_F(TiposImpuesto, UnFicheroQueNoSePuedeAbrirEsErrorYLoCargadoSeQueda) {
  EscribirComun();
  CargarTiposIVA03();
  Programa& p = ElPrograma();
  p.IvaPorEmpresa = true;
  p.CarpetaDatos = Home().Unir("no-existe/");  // ni se puede copiar ni abrir
  ui->EsperarCaja(ui::vbOK, "No se ha encontrado la ruta de acceso");  // la copia avisa ella misma
  EXPECT_THROW(CargarTiposIVA03(), vb::VbError);
  EXPECT_FLOAT_EQ(p.TablaTiposImpuesto(2).Porcentaje, 10.0f);
}

TEST_F(TiposImpuesto, RutaConceptosSinAjusteUsaLaCarpetaComunYTraeElFicheroDelPrograma) {
  HostUtilities& u = UtilidadesHost();
  u.SaveSetting("Iva_Dir", "", "", "");
  std::string delPrograma = u.SpecialFolder(38, 0) + "/Velmorix/IVA03.VXF";
  fs::create_directories(u.SpecialFolder(38, 0) + "/Velmorix");
  EscribirFicheroTiposImpuesto(delPrograma, {Tipo("DEL PROGRAMA", "", "", 21, 0)});

  std::string ruta = RutaConceptos("Iva_Dir", "IVA03.VXF");
  EXPECT_EQ(ruta, u.CommonFolder("") + "IVA03.VXF");
  EXPECT_EQ(u.GetSetting("Iva_Dir", "", "", ""), u.CommonFolder(""));
  EXPECT_EQ(prueba::LeerFichero(ruta), prueba::LeerFichero(delPrograma));
  // "CON_DIR" (sin distinguir mayúsculas) va a "Conceptos" dentro de esa carpeta; sin fichero en
  // el programa queda uno vacío, sólo del usuario aunque la máscara sea 022.
  const mode_t mascara = ::umask(022);
  std::string conceptos = RutaConceptos("con_dir", "CONCEP.VXF");
  ::umask(mascara);
  EXPECT_EQ(conceptos, u.CommonFolder("") + "Conceptos/CONCEP.VXF");
  EXPECT_TRUE(fs::is_regular_file(conceptos));
  EXPECT_EQ(fs::file_size(conceptos), 0u);
  EXPECT_EQ(fs::status(conceptos).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TiposImpuesto, RutaConceptosConAjuste) {
  HostUtilities& u = UtilidadesHost();
  // Carpeta existente sin el fichero: se crea vacío y se usa.
  EXPECT_EQ(RutaConceptos("Iva_Dir", "IVA03.VXF"), carpetaComun + "IVA03.VXF");
  EXPECT_TRUE(fs::is_regular_file(carpetaComun + "IVA03.VXF"));
  // Carpeta que no existe: se repara el ajuste con la carpeta por omisión.
  u.SaveSetting("Iva_Dir", Home().Unir("perdida/"), "", "");
  EXPECT_EQ(RutaConceptos("Iva_Dir", "IVA03.VXF"), u.CommonFolder("") + "IVA03.VXF");
  EXPECT_EQ(u.GetSetting("Iva_Dir", "", "", ""), u.CommonFolder(""));
  EXPECT_TRUE(fs::is_directory(u.CommonFolder("")));
  // Un nombre con el número de la empresa en las posiciones 6 y 7 va a la carpeta de datos.
  EXPECT_EQ(RutaConceptos("Iva_Dir", "IVA0301.VXF"), ElPrograma().CarpetaDatos + "IVA0301.VXF");
}

}  // namespace
