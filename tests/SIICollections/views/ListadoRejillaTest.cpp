// Listado de la rejilla: columnas de cada disposición, cabeceras, formatos y título por pestaña.
#include "views/ListadoRejilla.h"

#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "mainwindow/FrmSII.h"

namespace {

// Fills a 20-column grid with "H<c>" headers and " c<c>" cells. The leading blank is missing from
// the expected body, so cells are trimmed.
class ListadoRejillaTest : public prueba::PruebaConPrograma {
protected:
  void Rejilla(int filas) {
    v.FX1.Cols(20);
    v.FX1.Rows(filas + 1);
    for (int r = 0; r <= filas; ++r)
      for (int c = 0; c < 20; ++c) v.FX1.TextMatrix(r, c, (r == 0 ? "H" : " c") + std::to_string(c));
  }
  ventana::FrmSII v;
};

TEST_F(ListadoRejillaTest, ColumnasDeCadaLibroYPestana) {
  Rejilla(1);
  struct Caso {
    int libro, pestana;
    const char* cabeceras;
    const char* cuerpo;
    const char* formatos;
  };
  // Book 1, tab 1 lists columns 1, 3 to 8 and 19. Book 2, tab 2 and book 0, tab 1 list the same
  // columns without 19. Headers are comma-separated, and each body row is tab-separated and ends
  // in CRLF.
  const Caso casos[] = {
      {1, 1, "H1,H3,H4,H5,H6,H7,H8,H19", "c1\tc3\tc4\tc5\tc6\tc7\tc8\tc19\r\n", "0,0,5,3,3,3,0,8,0"},
      {2, 2, "H1,H3,H4,H5,H6,H7,H8", "c1\tc3\tc4\tc5\tc6\tc7\tc8\r\n", "0,0,5,3,3,3,0,8"},
      {0, 1, "H1,H3,H4,H5,H6,H7,H8", "c1\tc3\tc4\tc5\tc6\tc7\tc8\r\n", "0,0,5,3,3,3,0,8"},
  };
  for (const Caso& c : casos) {
    v.Libroregistro.indice = c.libro;
    v.pestana = c.pestana;
    const vistas::ContenidoListado l = vistas::ContenidoDeLaRejilla(v);
    EXPECT_EQ(l.cabeceras, c.cabeceras);
    EXPECT_EQ(l.cuerpo, c.cuerpo);
    EXPECT_EQ(l.formatos, c.formatos);
  }
  // Emitidas en "Pendientes": todas las columnas.
  v.FX1.Cols(3);
  v.Libroregistro.indice = 0;
  v.pestana = 0;
  EXPECT_EQ(vistas::ContenidoDeLaRejilla(v).cuerpo, "c0\tc1\tc2\r\n");
  EXPECT_EQ(vistas::ContenidoDeLaRejilla(v).cabeceras, "H0,H1,H2");
}

// With only a header row, the list has no rows but keeps the headers. Book 1, tab 2 gives the
// title "Listado Incorrecto", and column 19 is the eighth header.
TEST_F(ListadoRejillaTest, SoloCabecerasYTituloDeLaPestana) {
  Rejilla(0);
  v.Libroregistro.indice = 1;
  v.pestana = 2;
  vistas::ImprimirListado(v);
  ASSERT_EQ(ui->listados.size(), 1u);
  EXPECT_EQ(ui->listados[0].titulo, "Listado Incorrecto");
  EXPECT_TRUE(ui->listados[0].filas.empty());
  ASSERT_GE(ui->listados[0].cabeceras.size(), 8u);
  EXPECT_EQ(ui->listados[0].cabeceras[7], "H19");
}

}  // namespace
