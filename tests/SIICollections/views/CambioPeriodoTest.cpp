// Cambio del mes de presentación en la rejilla de pendientes: por selección, por fechas y por el
// valor de una columna; sólo cambian las columnas 0 y 11.
#include "views/CambioPeriodo.h"

#include <gtest/gtest.h>

#include <map>

#include "SIICollections/common/PruebaPrograma.h"
#include "mainwindow/FrmSII.h"

namespace {

class CambioPeriodoTest : public prueba::PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    AbrirEmpresa();
    v.Libroregistro.texto = "Recibidas";
    v.FX1.Cols(12);
    const char* filas[][12] = {
        {"Mes", "NIF", "", "Nombre", "Fecha Op.", "", "", "", "N Factura", "", "", "Periodo"},
        {"03", "B1", "", "Uno", "01/03/2026", "", "", "", "F-1", "", "", "03"},
        {"03", "B2", "", "Dos", "15/03/2026", "", "", "", "F-2", "", "", "03"},
        {"", "B3", "", "Tres", "31/03/2026", "", "", "", "F-3", "", "", "03"},
        {"03", "b4", "", "Cuatro", "01/04/2026", "", "", "", "F-4", "", "", "03"},
    };
    v.FX1.Rows(5);
    for (int r = 0; r < 5; ++r)
      for (int c = 0; c < 12; ++c) v.FX1.TextMatrix(r, c, filas[r][c]);
  }
  std::vector<std::string> Meses() {
    std::vector<std::string> m;
    for (int r = 1; r < v.FX1.Rows(); ++r) m.push_back(v.FX1.TextMatrix(r, 0) + "/" + v.FX1.TextMatrix(r, 11));
    return m;
  }
  // El diálogo contesta con el mes, la opción marcada (posición 2, 3 o 6) y los demás campos.
  void Dialogo(const std::string& mes, int opcion, std::map<int, std::string> campos = {}) {
    ui->EsperarFormulario([=](ui::Formulario& f) {
      EXPECT_EQ(f.campos.size(), 8u);
      EXPECT_EQ(f.campos[1].valor, "1");  // "Por documentos seleccionados" viene elegida
      EXPECT_EQ(f.campos[6].extra.substr(0, 5), ",NIF,");  // la lista de campos empieza con uno vacío
      f.campos[0].valor = mes;
      for (int i : {1, 2, 5}) f.campos[static_cast<size_t>(i)].valor = i + 1 == opcion ? "1" : "0";
      for (const auto& [pos, valor] : campos) f.campos[static_cast<size_t>(pos - 1)].valor = valor;
      return true;
    }, "Modificación Avanzada de Documentos");
  }
  ventana::FrmSII v;
};

TEST_F(CambioPeriodoTest, PorSeleccionHaciaArribaSinTocarFilasSinMes) {
  v.FX1.Row = 3;
  v.FX1.RowSel = 1;
  Dialogo("05", 2);
  ui->EsperarCaja(ui::vbYes, "¿Desea Cambiar el Periodo");
  vistas::MenuCambiarPeriodo(v);
  EXPECT_EQ(Meses(), (std::vector<std::string>{"05/05", "05/05", "/03", "03/03"}));

  Dialogo("07", 2);
  ui->EsperarCaja(ui::vbNo, "¿Desea Cambiar el Periodo");  // "No" no cambia nada
  vistas::MenuCambiarPeriodo(v);
  EXPECT_EQ(Meses(), (std::vector<std::string>{"05/05", "05/05", "/03", "03/03"}));
}

TEST_F(CambioPeriodoTest, PorFechasConAmbosExtremos) {
  Dialogo("06", 3, {{4, "01/03/2026"}, {5, "31/03/2026"}});
  vistas::MenuCambiarPeriodo(v);
  EXPECT_EQ(Meses(), (std::vector<std::string>{"06/06", "06/06", "06/06", "03/03"}));
}

TEST_F(CambioPeriodoTest, PorFiltroConElValorEnMayusculas) {
  Dialogo("08", 6, {{7, "nif"}, {8, "b4"}});  // el valor se pasa a mayúsculas; la celda no
  vistas::MenuCambiarPeriodo(v);
  EXPECT_EQ(Meses(), (std::vector<std::string>{"03/03", "03/03", "/03", "03/03"}));
  Dialogo("08", 6, {{7, "nif"}, {8, "b2"}});
  vistas::MenuCambiarPeriodo(v);
  EXPECT_EQ(Meses(), (std::vector<std::string>{"03/03", "08/08", "/03", "03/03"}));
}

TEST_F(CambioPeriodoTest, CancelarNoCambiaNada) {
  ui->EsperarFormulario([](ui::Formulario&) { return false; }, "Modificación Avanzada de Documentos");
  vistas::MenuCambiarPeriodo(v);
  EXPECT_EQ(Meses(), (std::vector<std::string>{"03/03", "03/03", "/03", "03/03"}));
}

}  // namespace
