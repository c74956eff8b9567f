// Visor de la auditoría: el periodo del mes al abrir la pestaña, la búsqueda de texto (con el
// cuarto carácter) y la exportación a hoja de cálculo leída de vuelta celda a celda.
#include <gtest/gtest.h>

#include "SIICollections/config/PruebaConfig.h"
#include "support/HojaXlsx.h"
#include "support/Pdf.h"

namespace {

using config::FrmConfig;

class TrazabilidadTest : public prueba::PruebaConfig {
protected:
  void SetUp() override {
    PruebaConfig::SetUp();
    Programa& p = ElPrograma();
    p.UsuarioEquipo = "contable";
    p.NombreEquipo = "PUESTO-3";
    // Febrero, dos de marzo (uno con TAB y salto de línea) y uno de otro módulo en marzo.
    reloj->Poner(vb::Fecha::Desde(2024, 2, 28, 9, 0, 0));
    GrabarAuditoria("Procesos\\Configuracion: febrero");
    reloj->Poner(vb::Fecha::Desde(2024, 3, 1, 8, 0, 0));
    GrabarAuditoria("Procesos\\Configuracion: primero");
    reloj->Poner(vb::Fecha::Desde(2024, 3, 1, 10, 30, 0));
    GrabarAuditoria("Procesos\\Nota\tcon tab\r\ny linea");
    hosttable::HostTable t;
    t.Open(RutaTablaAuditoria());
    t.AddNew();
    t.SetField(1, 0, vb::Variant(std::string("01/03/24")));
    t.SetField(3, 0, vb::Variant(std::string("OTRO")));
    t.SetField(6, 0, vb::Variant(std::string("Configuracion ajena")));
    t.Update();
    t.Close();
    f = std::make_unique<FrmConfig>(tipos);
    f->Form_Load();
  }
  std::vector<std::string> Textos() {
    std::vector<std::string> v;
    for (size_t r = 1; r < f->CFFx1.celdas.size(); ++r) v.push_back(f->CFFx1.celdas[r][6]);
    return v;
  }
  std::unique_ptr<FrmConfig> f;
};

TEST_F(TrazabilidadTest, LaPestanaCargaElMesDeEsteModuloLoMasNuevoPrimero) {
  f->CambiarLabel_Click(3);
  EXPECT_EQ(f->TbTraza[0].Text, "01/03/24");
  EXPECT_EQ(f->TbTraza[1].Text, "01/03/24");
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Nota\tcon tab\r\ny linea", "Configuracion: primero"}));
  // 25 campos: 23 columnas (fila 0 con los nombres); las tres últimas del registro no se ven.
  EXPECT_EQ(f->CFFx1.Cols(), 23);
  EXPECT_EQ(f->CFFx1.celdas[0][1], "fecha");
  EXPECT_EQ(f->CFFx1.celdas[1][15], "contable");
  EXPECT_EQ(f->CFFx1.anchos[3], 0);
  EXPECT_EQ(f->CFFx1.anchos[4], 2000);
}

TEST_F(TrazabilidadTest, LaBusquedaEmpiezaConElCuartoCaracterYMiraTodaLaTabla) {
  f->CambiarLabel_Click(3);
  f->TbTraza[2].Text = "fi";
  f->TbTraza_KeyPress(2);  // tercer carácter: aún no busca
  EXPECT_EQ(Textos().size(), 2u);
  f->TbTraza[2].Text = "fig";
  f->TbTraza_KeyPress(2);
  EXPECT_EQ(Textos(), (std::vector<std::string>{"Configuracion: primero", "Configuracion: febrero",
                                                "Configuracion ajena"}))
      << "sin fechas ni módulo";
  // Un texto con palabras de la selección se busca tal cual.
  f->TbTraza[2].Text = "x and Tabla = VXSII";
  f->BtnTraza_Click(99);
  EXPECT_TRUE(Textos().empty());
  f->TbTraza[2].Text.clear();
  f->BtnTraza_Click(99);
  EXPECT_EQ(Textos().size(), 2u);
}

TEST_F(TrazabilidadTest, HojaDeCalculoConCabecerasQueDicenLoQueLlevan) {
  f->CambiarLabel_Click(3);
  const std::string ruta = f->InformeTraza(104);
  EXPECT_EQ(ruta, ElPrograma().CarpetaDatos + "01032024Informe.xlsx");
  const auto c = prueba::LeerXlsx(ruta);
  EXPECT_EQ(c.at("A1"), "Informe Trazabilidad periodo: 01/03/24-01/03/24");
  const char* cabeceras[5] = {"Fecha", "Hora", "Usuario", "Equipo", "Notas"};
  const char* cols[5] = {"A", "B", "C", "D", "E"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.at(std::string(cols[i]) + "2"), cabeceras[i]);
  EXPECT_EQ(std::stod(c.at("A3")), vb::Fecha::Desde(2024, 3, 1).Serial());
  EXPECT_EQ(c.at("B3"), "10:30:00");
  EXPECT_EQ(c.at("C3"), "contable");
  EXPECT_EQ(c.at("D3"), "PUESTO-3");
  EXPECT_EQ(c.at("E3"), "Nota\tcon tab\r\ny linea") << "la hoja guarda el texto tal cual";
  EXPECT_EQ(c.at("E4"), "Configuracion: primero");
  EXPECT_EQ(c.count("A5"), 0u);

  // El listado cambia TAB y saltos de línea de las notas.
  f->InformeTraza(25);
  ASSERT_EQ(ui->listados.size(), 1u);
  const ui::Listado& l = ui->listados[0];
  EXPECT_EQ(l.cabeceras, (std::vector<std::string>{"Fecha", "Hora", "Usuario", "Equipo", "Notas"}));
  ASSERT_EQ(l.filas.size(), 2u);
  EXPECT_EQ(l.filas[0][4], "Nota-con tab@/y linea");
}

}  // namespace
