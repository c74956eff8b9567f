// Detalles de una fila y retirada de las filas en error.
#include "views/DetallesFila.h"

#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "mainwindow/FrmSII.h"

namespace {

// Each test fills the window's grid directly.
class DetallesFilaTest : public prueba::PruebaConPrograma {
protected:
  ventana::FrmSII v;
};

// QuitarFilasError drops data rows whose column 29 is exactly "ERROR". "error" and " ERROR" stay
// because the match is exact. Runs of error rows at the start or end all go, and an empty grid
// stays empty.
TEST_F(DetallesFilaTest, QuitarFilasError) {
  struct Caso {
    std::vector<std::string> estados, quedan;
  } casos[] = {
      {{"OK", "ERROR", "ERROR"}, {"OK"}},
      {{"ERROR", "ERROR", "OK"}, {"OK"}},
      {{"OK", "ERROR"}, {"OK"}},
      {{"ERROR"}, {}},
      {{"ERROR", "ERROR", "ERROR"}, {}},
      {{"error", " ERROR", "ERROR", "OK", "ERROR", "OK"}, {"error", " ERROR", "OK", "OK"}},
      {{}, {}},
  };
  for (const Caso& c : casos) {
    // Cols and Rows are reset for each case, because the previous case changed the row count.
    v.FX1.Cols(30);
    v.FX1.Rows(static_cast<int>(c.estados.size()) + 1);
    for (size_t r = 0; r < c.estados.size(); ++r) v.FX1.TextMatrix(static_cast<int>(r) + 1, 29, c.estados[r]);
    vistas::QuitarFilasError(v);
    std::vector<std::string> quedan;
    for (int r = 1; r < v.FX1.Rows(); ++r) quedan.push_back(v.FX1.TextMatrix(r, 29));
    EXPECT_EQ(quedan, c.quedan) << c.estados.size();
  }
}

// Row 2 holds the only values, and the form lists just its non-empty cells under upper-cased
// headers. A single blank counts as content, with length 1. The form title is "Detalles de " plus
// the book text.
TEST_F(DetallesFilaTest, DetallesConLasCeldasNoVacias) {
  v.Libroregistro.texto = "Recibidas";
  v.FX1.Cols(5);
  v.FX1.Rows(3);
  const char* cabeceras[] = {"Mes", "Nif", "Nombre", "Fecha", "Total"};
  for (int c = 0; c < 5; ++c) v.FX1.TextMatrix(0, c, cabeceras[c]);
  v.FX1.TextMatrix(2, 1, "B1");
  v.FX1.TextMatrix(2, 2, " ");
  v.FX1.TextMatrix(2, 3, "01/05/2026");
  v.FX1.Row = 1;
  v.FX1.RowSel = 2;
  ui->EsperarFormulario([](ui::Formulario& f) {
    EXPECT_EQ(f.campos.size(), 3u);
    EXPECT_EQ(f.campos[0].etiqueta, "NIF");
    EXPECT_EQ(f.campos[1].etiqueta, "NOMBRE");
    EXPECT_EQ(f.campos[1].longitud, 1);
    EXPECT_EQ(f.campos[2].valor, "01/05/2026");
    return true;
  }, "Detalles de Recibidas");
  vistas::VerDetallesFila(v);
}

}  // namespace
