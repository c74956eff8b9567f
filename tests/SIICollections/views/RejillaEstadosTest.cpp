// Carga de la rejilla principal desde la tabla de estados: selección por pestaña, libro y periodo,
// anuladas, letras del libro, importes, "&" sólo en pantalla, búsqueda en todos los campos y el
// histórico de cobros en metálico.
#include "views/RejillaEstados.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VistasPrueba.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Formato.h"
#include "vb/Reloj.h"
#include "views/BusquedaRejilla.h"

namespace {

using Campos = prueba::Campos;

class RejillaEstadosTest : public prueba::PruebaVistas {};

TEST_F(RejillaEstadosTest, SeleccionDeCadaPestanaLibroYPeriodo) {
  Anadir("C05", "RECIBIDAS", "CORRECTO", "05");
  Anadir("C5", "RECIBIDAS", "CORRECTO", "5");  // el periodo se compara como se guardó
  Anadir("C06", "RECIBIDAS", "CORRECTO", "06");
  Anadir("CA", "RECIBIDAS", "CORRECTO", "05", {{92, "1"}});  // anulada: fuera de "Correcto"
  Anadir("E05", "EMITIDAS", "CORRECTO", "05");
  Anadir("I05", "RECIBIDAS", "INCORRECTO", "05", {{4, "02/05/2026"}, {94, "NIF no censado"}});
  Anadir("I01", "RECIBIDAS", "INCORRECTO", "01", {{4, "01/01/2026"}});
  Anadir("A05", "RECIBIDAS", "ANULADO", "05");
  Anadir("AV", "RECIBIDAS", "ANULADO", "");
  Anadir("X05", "RECIBIDAS", "ACEPTADOCONERRORES", "05");
  Anadir("T05", "RECIBIDAS", "", "05");
  struct Caso {
    int libro, pestana;
    const char* periodo;
    std::vector<std::string> columna0;
  };
  const Caso casos[] = {
      {1, 1, "05", {"C05"}},
      {1, 1, "06", {"C06"}},
      {0, 1, "05", {"E05"}},
      {1, 2, "05", {"I01", "I05"}},  // todas los periodos, por fecha de operación
      {1, 3, "", {"X05"}},
      {1, 4, "05", {"ANULADO"}},
      {1, 4, "", {"ANULADO"}},  // "Anulado" sin periodo: sólo los que no tienen periodo
      {1, 5, "05", {"", "aceptadoconerrores", "ANULADO", "correcto", "ANULADO", "incorrecto"}},  // por estado
      {1, 0, "05", {}},  // "Pendientes" no lee la tabla
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(Cargar(c.libro, c.pestana, c.periodo), c.columna0) << c.libro << "/" << c.pestana << "/" << c.periodo;
    if (c.pestana != 0) {
      EXPECT_EQ(ventana_->panel[0], std::to_string(c.columna0.size()) + " Documentos " + ventana::kPestanas[c.pestana]);
    }
  }
  // Con 29 columnas la columna 31 lleva el error y la 30 y la 32 el ID.
  Cargar(1, 2, "05");
  EXPECT_EQ(Columna(31), (std::vector<std::string>{"", "NIF no censado"}));
  EXPECT_EQ(Columna(32), (std::vector<std::string>{"I01", "I05"}));
  EXPECT_EQ(ventana_->panel[0], "2 Documentos Incorrecto");
  EXPECT_FALSE(ventana_->esperando);
}

TEST_F(RejillaEstadosTest, PeriodoVacioEsElMesEnCursoYSeQuedaEnLaLista) {
  Anadir("ACTUAL", "RECIBIDAS", "CORRECTO", vb::FormatoNumero(vb::Now().Mes(), "00"));
  Anadir("OTRO", "RECIBIDAS", "CORRECTO", "13");
  EXPECT_EQ(Cargar(1, 1, ""), std::vector<std::string>{"ACTUAL"});
  EXPECT_EQ(ventana_->Toolbar1.combo[1].texto, vb::FormatoNumero(vb::Now().Mes(), "00"));
  // Las pestañas que no seleccionan por periodo dejan la lista vacía: "Incorrecto", "Aceptado con
  // Errores" y "Anulado" (que busca con la lista tal cual).
  for (int pestana : {2, 3, 4}) {
    Cargar(1, pestana, "");
    EXPECT_EQ(ventana_->Toolbar1.combo[1].texto, "") << pestana;
  }
  Cargar(1, 5, "");
  EXPECT_EQ(ventana_->Toolbar1.combo[1].texto, vb::FormatoNumero(vb::Now().Mes(), "00"));
}

TEST_F(RejillaEstadosTest, LetrasDelLibroImportesYAmpersandSoloEnPantalla) {
  ApunteLibro("IGIC1", "C");  // letra de IGIC en una empresa de IVA: no se lista
  ApunteLibro("IVA1", "R");
  Anadir("IGIC1", "RECIBIDAS", "CORRECTO", "05");
  Anadir("IVA1", "RECIBIDAS", "CORRECTO", "05", {{3, "A&B"}, {5, "1234,5"}});
  Anadir("SINLIBRO", "RECIBIDAS", "CORRECTO", "05", {{3, "C&AMP;D"}});
  EXPECT_EQ(Cargar(1, 1, "05"), (std::vector<std::string>{"IVA1", "SINLIBRO"}));
  EXPECT_EQ(Columna(3), (std::vector<std::string>{"AYB", "CYD"}));
  EXPECT_EQ(Columna(5)[0], "1.234,50");
  // Ver no escribe: lo guardado sigue igual.
  hosttable::HostTable t;
  ASSERT_TRUE(t.Open(TablaEstados()));
  t.SetFilter(hosttable::Filtro::Campo("ID").Igual(std::string("IVA1")));
  EXPECT_EQ(vb::CStr(t.Field(3)), "A&B");
  t.Close();
}

TEST_F(RejillaEstadosTest, BusquedaEnTodosLosCamposDelLibroPestanaYPeriodo) {
  Anadir("B1", "RECIBIDAS", "CORRECTO", "05", {{3, "Suministros B1234 SL"}});
  Anadir("B2", "RECIBIDAS", "CORRECTO", "5", {{8, "FRA-B1234"}});
  Anadir("B3", "RECIBIDAS", "CORRECTO", "06", {{8, "B1234"}});
  Anadir("B4", "EMITIDAS", "CORRECTO", "05", {{8, "B1234"}});
  Anadir("B5", "RECIBIDAS", "INCORRECTO", "01", {{8, "B1234"}});
  Anadir("B6", "RECIBIDAS", "CORRECTO", "05", {{8, "B12*4 AND x"}});
  auto teclear = [&](const std::string& texto) {
    ui->EsperarFormulario([texto](ui::Formulario& f) {
      f.campos[0].valor = texto;
      return true;
    }, "Buscar");
  };
  teclear("B1234");
  EXPECT_EQ(Cargar(1, 1, "05", true), (std::vector<std::string>{"B1", "B2"}));
  teclear("B1234");
  EXPECT_EQ(Cargar(1, 2, "05", true), (std::vector<std::string>{"B5"}));  // "Incorrecto": todo periodo
  teclear("2*4 AND");  // literal: sólo el registro que lo lleva tal cual
  EXPECT_EQ(Cargar(1, 1, "05", true), (std::vector<std::string>{"B6"}));
  EXPECT_EQ(UtilidadesHost().GetSetting("Reciente1", vistas::kSeccionBuscar, "", "SII"), "2*4 AND");

  teclear("ab");
  ui->EsperarCaja(ui::vbOK, "Texto a buscar debe tener por lo menos tres caracteres");
  for (const std::string& celda : Cargar(1, 2, "05", true)) EXPECT_EQ(celda, "");  // rejilla vacía
  EXPECT_EQ(UtilidadesHost().GetSetting("Reciente1", vistas::kSeccionBuscar, "", "SII"), "2*4 AND");

  teclear("   ");  // en blanco: la pestaña normal
  EXPECT_EQ(Cargar(1, 2, "05", true), (std::vector<std::string>{"B5"}));

  ui->EsperarFormulario([](ui::Formulario&) { return false; }, "Buscar");
  EXPECT_EQ(Cargar(1, 1, "05", true), (std::vector<std::string>{"B5"}));  // cancelar no toca la rejilla
}

TEST_F(RejillaEstadosTest, PaginasYLimiteDeFilas) {
  {
    hosttable::HostTable t;
    ASSERT_TRUE(t.Open(TablaEstados()));
    hosttable::HostTable::Lote lote(t);
    for (int i = 0; i < 13005; ++i) {
      t.AddNew();
      t.SetField(99, 0, "P" + std::to_string(i));
      t.SetField(98, 0, std::string("RECIBIDAS"));
      t.SetField(95, 0, std::string("INCORRECTO"));
      t.Update();
    }
    lote.Confirmar();
  }
  ventana::FrmSII& v = *ventana_;
  ui->EsperarCaja(ui::vbOK, "Se estan visualizando 9990 Documentos.");  // 29 columnas
  EXPECT_EQ(Cargar(1, 2, "").size(), 9989u);
  EXPECT_EQ(v.TotalRegistros, 13005);
  EXPECT_TRUE(v.ToolbarmovVisible);
  v.InicioPagina = 13000;  // segunda página
  EXPECT_EQ(Cargar(1, 2, "").size(), 5u);
  EXPECT_EQ(v.panel[0], "5 Documentos Incorrecto");
}

TEST_F(RejillaEstadosTest, HistoricoDeCobrosEnMetalico) {
  Anadir("M1", "COBROSMETALICO", "CORRECTO", "0A", {{1, "B11111111"}, {2, "2025"}, {7, "7000"}, {96, "alta"}});
  // Tipo en el 22 y país en el 23, como los escribe el almacén de la respuesta.
  Anadir("M2", "COBROSMETALICO", "CORRECTO", "0A", {{1, "X123"}, {22, "02"}, {23, "FR"}});
  Anadir("M3", "COBROSMETALICO", "INCORRECTO", "0A");
  EXPECT_EQ(Cargar(4, 1, "05"), (std::vector<std::string>{"2025", ""}));
  EXPECT_EQ(ventana_->FX1.Cols(), 10);
  EXPECT_EQ(ventana_->FX1.TextMatrix(0, 9), "Historico");
  EXPECT_EQ(Columna(4), (std::vector<std::string>{"B11111111", ""}));
  EXPECT_EQ(Columna(5), (std::vector<std::string>{"", "FR"}));
  EXPECT_EQ(Columna(6), (std::vector<std::string>{"", "02"}));
  EXPECT_EQ(Columna(7), (std::vector<std::string>{"", "X123"}));
  EXPECT_EQ(ventana_->panel[0], "2 Documentos Correcto");
  // Anchos del histórico: el nombre cede sitio al histórico.
  const double ancho = ventana_->anchoVentana;
  EXPECT_EQ(ventana_->FX1.ColWidth(3), std::lround(ancho * 0.15));
  EXPECT_EQ(ventana_->FX1.ColWidth(9), std::lround(ancho * 0.34));
  EXPECT_EQ(Cargar(4, 5, "05"), std::vector<std::string>{});  // "Todas": sólo sin estado
  EXPECT_EQ(ventana_->panel[0], "0 Documentos Todas");
}

// "Pendientes" de cobros en metálico: la disposición de nueve columnas, sólo la fila de títulos,
// anchos proporcionales a la ventana también al cambiar su tamaño.
TEST_F(RejillaEstadosTest, PendientesDeCobrosEnMetalico) {
  Anadir("M1", "COBROSMETALICO", "CORRECTO", "0A");
  ventana::FrmSII& v = *ventana_;
  EXPECT_EQ(Cargar(4, 0, "0A"), std::vector<std::string>{});
  ASSERT_EQ(v.FX1.Cols(), 9);
  const std::vector<std::string> titulos = {"Ejercicio", "Periodo", "Cuenta", "Nombre/Razón", "NIF",
                                            "Pais", "ID Tipo", "ID", "Importe Total"};
  for (int c = 0; c < 9; ++c) EXPECT_EQ(v.FX1.TextMatrix(0, c), titulos[static_cast<size_t>(c)]);
  EXPECT_EQ(v.FX1.ColAlignment(0), ventana::Alineacion::Centro);
  EXPECT_EQ(v.FX1.ColAlignment(2), ventana::Alineacion::Izquierda);
  EXPECT_EQ(v.FX1.ColAlignment(8), ventana::Alineacion::Derecha);
  EXPECT_EQ(v.FX1.ColWidth(3), std::lround(v.anchoVentana * 0.34));
  EXPECT_EQ(v.FX1.ColWidth(2), std::lround(v.anchoVentana * 0.078));
  const int antes = v.FX1.ColWidth(3);
  v.Form_Resize(v.anchoVentana * 1.5, v.altoVentana);
  EXPECT_EQ(v.FX1.Cols(), 9);
  EXPECT_EQ(v.FX1.TextMatrix(0, 8), "Importe Total");
  EXPECT_EQ(v.FX1.ColWidth(3), std::lround(v.anchoVentana * 0.34));
  EXPECT_GT(v.FX1.ColWidth(3), antes);
}

}  // namespace
