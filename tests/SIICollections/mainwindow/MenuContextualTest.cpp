// Menú emergente de la rejilla: la tabla de visibilidad por pestaña, libro y fila, y el reparto
// de cada entrada.
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "hosttable/HostTable.h"
#include "mainwindow/MenuContextual.h"
#include "vb/Texto.h"

using namespace ventana;

namespace {

// Entradas mostradas, como texto de índices ("1,5").
std::string Mostradas(const SituacionMenu& s) {
  std::string t;
  const auto v = VisibilidadMenu(s);
  for (int i = 1; i <= 12; ++i)
    if (v[static_cast<size_t>(i)] == Visible::Mostrada) t += (t.empty() ? "" : ",") + std::to_string(i);
  return t;
}

TEST(MenuContextual, VisibilidadPorPestanaLibroYFila) {
  struct Caso {
    SituacionMenu s;
    const char* mostradas;
  } casos[] = {
      {{0, 0, true, true, "", "R1"}, "1,5,10,11"},
      {{0, 0, true, false, "", "F1"}, "1,5"},
      {{0, 0, false, true, "", "R1"}, "1,5"},  // varias filas: ni incidencias ni la rectificativa
      {{0, 0, true, false, "", "r1"}, "1,5"},  // la "R" distingue mayúsculas
      {{0, 1, true, true, "", ""}, "1,5,12"},
      {{0, 4, true, true, "2026", ""}, "1,5,10"},
      {{1, 0, true, false, "101", ""}, "2,4,5,6,7,8,9"},
      {{1, 4, true, false, "2026", ""}, "2,4,5,6,7,8,9"},
      {{1, 1, true, false, "101", ""}, "2,5,6,7,8,9"},
      {{2, 1, true, false, "101", ""}, "2,3,5"},
      {{3, 1, true, false, "101", ""}, "2,3,5,6,7,8,9"},
      {{3, 4, true, false, "2026", ""}, "2,5,6,7,8,9"},
      {{4, 1, true, false, "ANULADO", ""}, "2,3,4,5"},
      {{4, 4, true, false, "2026", ""}, "2,4,5"},
      {{5, 0, true, false, "correcto", ""}, "2,5"},
      {{5, 0, true, false, "aceptadoconerrores", ""}, "2,3,5"},
      {{5, 0, true, false, "ANULADO", ""}, "4,5"},
      {{5, 0, true, false, "otra cosa", ""}, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(Mostradas(c.s), c.mostradas) << "pestaña " << c.s.pestana << " libro " << c.s.libro << " " << c.s.columna0;
}

TEST(MenuContextual, RepartoDeLasEntradas) {
  FilaMenu f{1, 0, "101", "B1", "01/01/26", "7", "F-1"};
  EXPECT_EQ(AccionEntrada(1, FilaMenu{0, 0}).operacion, "DetalleFacturaEmitida");
  EXPECT_EQ(AccionEntrada(1, FilaMenu{0, 4}).operacion, "EditarCobroMetalico");
  EXPECT_EQ(AccionEntrada(1, FilaMenu{0, 1}).operacion, "MenuCambiarPeriodo");
  EXPECT_EQ(AccionEntrada(2, f), (AccionMenu{"ConsultarCSV", {"101"}}));
  FilaMenu anulado = f;
  anulado.c0 = "ANULADO";
  EXPECT_EQ(AccionEntrada(2, anulado), (AccionMenu{"ConsultarCSV", {"SaberIdSII", "ANULADO", "B1", "01/01/26", "F-1"}}));
  EXPECT_EQ(AccionEntrada(3, anulado).argumentos[0], "SaberIdSII");
  FilaMenu cobro{1, 4, "2026", "", "4300001"};
  EXPECT_EQ(AccionEntrada(2, cobro), (AccionMenu{"CSVCobroMetalicoEnControl", {"4300001"}}));
  EXPECT_EQ(AccionEntrada(4, cobro), (AccionMenu{"HistoricoCobroMetalicoEnControl", {"4300001"}}));
  EXPECT_EQ(AccionEntrada(4, f), (AccionMenu{"ConsultarAnulacionEmitida", {"101"}}));
  FilaMenu anuladoR = f;
  anuladoR.pestana = 4;
  EXPECT_EQ(AccionEntrada(4, anuladoR).operacion, "ConsultarAnulacion");
  EXPECT_EQ(AccionEntrada(7, cobro), (AccionMenu{"AnularCobroMetalico", {"4300001"}}));
  EXPECT_EQ(AccionEntrada(7, f).operacion, "AnularFactura");
  EXPECT_TRUE(AccionEntrada(6, f).operacion.empty());
  EXPECT_TRUE(AccionEntrada(8, f).operacion.empty());
  EXPECT_EQ(AccionEntrada(10, FilaMenu{0, 4}).operacion, "VerIncidenciasCobroMetalico");
}

// El menú de la ventana: sólo el botón derecho, y el histórico del libro de cobros con su caja.
class ReceptorHistorico : public OrdenesNoDisponibles {
public:
  std::vector<AccionMenu> pedidas;
  std::string respuesta;
  std::string Operacion(FrmSII&, const AccionMenu& a) override {
    pedidas.push_back(a);
    return respuesta;
  }
};

class MenuDeLaVentana : public prueba::PruebaVentana {};

TEST_F(MenuDeLaVentana, BotonDerechoYCajaDelHistorico) {
  auto receptor = std::make_shared<ReceptorHistorico>();
  PuertosFrmSII p = Puertos();
  p.ordenes = receptor;
  FrmSII& v = Abrir(false, p);
  EXPECT_FALSE(v.FX1_MouseDown(1));
  v.SeleccionarPestana(1);
  v.ElegirLibro(4);
  v.FX1.Rows(2);
  v.FX1.TextMatrix(1, 0, "2026");
  v.FX1.TextMatrix(1, 2, "4300001");
  v.FX1.Row = v.FX1.RowSel = 1;
  ASSERT_TRUE(v.FX1_MouseDown(2));
  EXPECT_TRUE(v.menuVisible[4]);
  EXPECT_FALSE(v.menuVisible[3]);
  ui->EsperarCaja(ui::vbOK, "No se ha encontrado histórico para este registro");
  v.mnopcion_Click(4);
  ASSERT_EQ(receptor->pedidas.size(), 1u);
  EXPECT_EQ(receptor->pedidas[0].argumentos, std::vector<std::string>{"4300001"});
  // Un CSV vacío no abre nada; uno con texto abre la página de verificación.
  v.mnopcion_Click(2);
  EXPECT_TRUE(ui->abiertos.empty());
  receptor->respuesta = "CSV123";
  v.mnopcion_Click(2);
  ASSERT_EQ(ui->abiertos.size(), 1u);
  EXPECT_NE(ui->abiertos[0].find("CSV=CSV123"), std::string::npos);
}

// "Consultar CSV" y "Consultar código de error" sobre filas de "Todas" cuya columna 0 dice el estado
// (o "ANULADO"): el registro se busca por el ID que la fila lleva, no por la fecha de la columna 2
// (la de asiento, cuando la tabla guarda la de operación, casi siempre en blanco). Si no aparece,
// se dice.
TEST_F(MenuDeLaVentana, CsvYErrorDeFilasSinIdALaVistaPorSuId) {
  AnadirEstados({{"EMITIDAS", "CORRECTO", "B11111111", "Cliente Uno", "F-001", "0101120000", 100},
                 {"EMITIDAS", "INCORRECTO", "B22222222", "Cliente Dos", "F-002", "0101120001", 100},
                 {"EMITIDAS", "ANULADO", "B33333333", "Cliente Tres", "F-003", "0101120002", 100, "1"}});
  {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(TablaEstados()));
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
      const std::string id = vb::CStr(t.Field(99, 0));
      t.Edit();
      t.SetField(2, 0, "10/01/2026");  // fecha de registro; la de operación queda en blanco
      t.SetField(93, 0, "CSV" + id.substr(id.size() - 1));
      t.SetField(94, 0, id.back() == '1' ? "1100 NIF no identificado" : "");
      t.Update();
    }
    t.Close();
  }
  FrmSII& v = Abrir();
  v.SeleccionarPestana(5);
  auto fila = [&](const std::string& estado) {
    for (int f = 1; f < v.FX1.Rows(); ++f)
      if (v.FX1.TextMatrix(f, 0) == estado) return f;
    return 0;
  };
  ASSERT_NE(fila("correcto"), 0);
  v.FX1.Row = v.FX1.RowSel = fila("correcto");
  v.mnopcion_Click(2);
  ASSERT_EQ(ui->abiertos.size(), 1u);
  EXPECT_NE(ui->abiertos[0].find("CSV0"), std::string::npos) << ui->abiertos[0];
  v.FX1.Row = v.FX1.RowSel = fila("ANULADO");
  v.mnopcion_Click(2);
  ASSERT_EQ(ui->abiertos.size(), 2u);
  EXPECT_NE(ui->abiertos[1].find("CSV2"), std::string::npos) << ui->abiertos[1];
  v.FX1.Row = v.FX1.RowSel = fila("incorrecto");
  ui->EsperarCaja(ui::vbNo, "1100 NIF no identificado");
  v.mnopcion_Click(3);

  // Una fila que no lleva ID y que la búsqueda tampoco encuentra: la caja, no el silencio.
  v.FX1.Rows(2);
  v.FX1.RowData(1, "");
  v.FX1.TextMatrix(1, 0, "ANULADO");
  v.FX1.TextMatrix(1, 1, "B99999999");
  v.FX1.Row = v.FX1.RowSel = 1;
  for (int entrada : {2, 3}) {
    ui->EsperarCaja(ui::vbOK, "No ha sido posible encontrar el CSV asociado a este registro. Por favor verifique");
    v.mnopcion_Click(entrada);
  }
  EXPECT_EQ(ui->abiertos.size(), 2u);
}

}  // namespace
