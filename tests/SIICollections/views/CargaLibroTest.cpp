// Carga del libro elegido: emitidas con su lector sobre el libro de la demostración; los libros
// sin lector en esta compilación lo dicen; los que no tienen lector dejan la rejilla vacía.
#include "views/CargaLibro.h"

#include <gtest/gtest.h>

#include "VistasPrueba.h"
#include "views/RejillaEmitidas.h"

namespace {

class CargaLibroTest : public prueba::PruebaVistas {};

TEST_F(CargaLibroTest, MesesDeLasCajas) {
  EXPECT_EQ(vistas::MesDeCaja("01/01/26"), "01");
  EXPECT_EQ(vistas::MesDeCaja("31/03/26"), "03");
}

TEST_F(CargaLibroTest, EmitidasSeLeenYSeVenEnLaRejilla) {
  ventana::FrmSII& v = *ventana_;
  v.Libroregistro.Elegir(0);
  v.pestana = 0;
  v.Text1 = {"01/01/26", "31/12/26"};
  vistas::Leer_Datos_Libro(v);
  ASSERT_GT(v.FX1.Rows(), 1);
  EXPECT_EQ(v.FX1.TextMatrix(0, vistas::kColumnaClaveEmitida), "Nº Factura");
  EXPECT_FALSE(v.FX1.TextMatrix(1, vistas::kColumnaClaveEmitida).empty());
  ASSERT_TRUE(ElPrograma().ColeccionEmitidas);
  EXPECT_GT(ElPrograma().ColeccionEmitidas->Count(), 0);
}

TEST_F(CargaLibroTest, LibrosSinLectorEnEstaCompilacion) {
  ventana::FrmSII& v = *ventana_;
  v.Text1 = {"01/01/26", "31/03/26"};
  v.Libroregistro.Elegir(1);
  ui->EsperarCaja(ui::vbOK, "La lectura del libro Recibidas no está disponible en esta compilación.");
  vistas::Leer_Datos_Libro(v);
  v.Libroregistro.Elegir(4);  // cobros en metálico: sólo la rejilla vacía
  vistas::Leer_Datos_Libro(v);
  EXPECT_EQ(v.FX1.Rows() > 0, true);
}

}  // namespace
