// Lector del libro de operaciones intracomunitarias sobre un libro pequeño: qué líneas dan fila
// (tipo de la lista intracomunitaria, periodo por la fecha contable, pendientes, una por factura),
// las celdas de la contraparte de otro estado miembro y la española, y que una comprobación que
// falla deja la línea fuera en lugar de correr lo que protegía.
#include <gtest/gtest.h>

#include "LibroRejillaPrueba.h"
#include "otherbooks/LectorIntracomunitarias.h"

namespace {

using prueba::LineaRejilla;

class LectorIntracomunitarias : public prueba::PruebaLibroRejilla {
protected:
  void SetUp() override {
    PruebaLibroRejilla::SetUp();
    tipos.tiposigic(kListaIntracomunitarias).SetSelected(5, true);  // tipo "06"
    ElPrograma().TablaMarcasTipo(6) = "P";
    ElPrograma().TablaMarcasTipo(7) = "V";
    tipos.tiposigic(kListaIntracomunitarias).SetSelected(6, true);  // tipo "07", de atributo "V"
  }
  void Leer(const std::string& desde = "03", const std::string& hasta = "03") {
    otroslibros::LeeOperacionesIntracomunitarias(*ventana, tipos, desde, hasta);
  }
  static LineaRejilla Intra(std::string cuenta, std::string nif, std::string factura, std::string asiento) {
    LineaRejilla l;
    l.cuenta = std::move(cuenta);
    l.nif = std::move(nif);
    l.factura = std::move(factura);
    l.asiento = std::move(asiento);
    l.tipo = "06";
    l.letra = "E";
    return l;
  }
};

TEST_F(LectorIntracomunitarias, UnaFilaPorFacturaPendienteDelTipoIntracomunitario) {
  LineaRejilla fr = Intra("43000010", "FR12345678901", "E1", "30");
  LineaRejilla fr2 = fr;  // otra línea de la misma factura, de otro tipo: suma pero no da fila
  fr2.tipo = "01";
  fr2.base = 10;
  fr2.cuota = 2.1;
  fr2.total = 12.1;
  LineaRejilla otroTipo = Intra("43000011", "B12345674", "E2", "31");
  otroTipo.tipo = "01";
  LineaRejilla atributoV = Intra("43000012", "B12345674", "E3", "32");
  atributoV.tipo = "07";
  LineaRejilla abril = Intra("43000013", "B12345674", "E4", "33");
  abril.fechaContable = "02/04/2025";
  LineaRejilla registrada = Intra("43000014", "B12345674", "E5", "34");
  registrada.idSii = "REGISTRADA";
  LineaRejilla sinMarca = Intra("43000015", "B12345674", "E6", "35");
  sinMarca.marca = "";
  LineaRejilla espanola = Intra("43000016", "B12345674", "E7", "36");
  espanola.letra = "S";
  LineaRejilla deLetra = Intra("43000017", "B12345674", "E8", "37");
  deLetra.tipo = "A1";  // un tipo de letra no pasa la prueba del tipo
  EscribirLibro({fr, fr2, otroTipo, atributoV, abril, registrada, sinMarca, espanola, deLetra});
  RegistrarEstado("REGISTRADA");
  EscribirContrapartes({{"43000010", "CLIENT SARL", "FR12345678901", "1 RUE DE LA PAIX", "75002", "PARIS", "FR", "02"},
                        {"43000016", "CLIENTE UNO SL", "B12345674", "CALLE MAYOR 1", "28013", "MADRID", "ES", ""}});
  Leer();
  ASSERT_EQ(ventana->FX1.Rows(), 3);
  // Contraparte francesa: país, prefijo e identificador de ancho fijo, tipo de la ficha.
  EXPECT_EQ(Celda(1, 1), "FR12345678901");
  EXPECT_EQ(Celda(1, 5), "110,00");
  EXPECT_EQ(Celda(1, 7), "133,10");
  EXPECT_EQ(Celda(1, 12), "F1");
  EXPECT_EQ(Celda(1, 14), "01");
  EXPECT_EQ(Celda(1, 15), "02");
  EXPECT_EQ(Celda(1, 17), "S1");
  EXPECT_EQ(Celda(1, 21), "FR");
  EXPECT_EQ(Celda(1, 23), "FR");
  EXPECT_EQ(Celda(1, 24), "12345678901    ");
  EXPECT_EQ(Celda(1, 25), "B");
  EXPECT_EQ(Celda(1, 26), "D");
  EXPECT_EQ(Celda(1, 27), "FR");
  EXPECT_EQ(Celda(1, 28), "Compra-Venta Intracomunitario");
  EXPECT_EQ(Celda(1, 29), "1 RUE DE LA PAIX, 75002,PARIS");
  EXPECT_EQ(Celda(1, 30), "3015/03/2543000010FR12345678901E1");
  // Española, de una línea recibida: clave de declarado "R", país ES y tipo 02.
  EXPECT_EQ(Celda(2, 8), "E7");
  EXPECT_EQ(Celda(2, 21), "ES");
  EXPECT_EQ(Celda(2, 15), "02");
  EXPECT_EQ(Celda(2, 26), "R");
  EXPECT_EQ(Celda(2, 23), "  ");
  // El ID SII nuevo va a todas las líneas del asiento de la factura.
  const auto ids = IdsLibro();
  EXPECT_FALSE(ids[0].empty());
  EXPECT_EQ(ids[0], ids[1]);
  EXPECT_EQ(Celda(1, 32), ids[0]);
  EXPECT_TRUE(ids[2].empty() && ids[3].empty() && ids[4].empty());
  // La línea sin marca "99" va al listado (en fichero de texto y en el visor); las demás que no
  // entran, en silencio.
  EXPECT_EQ(ui->abiertos.size(), 1u);
  ASSERT_EQ(ui->listados.size(), 1u);
  ASSERT_EQ(ui->listados[0].filas.size(), 2u);
  EXPECT_EQ(ui->listados[0].filas[0][0], "43000015");
  EXPECT_EQ(ui->listados[0].filas[1][0], "43000017");
}

// Una comprobación que falla (un tipo fuera de la lista de la configuración) deja la línea fuera.
TEST_F(LectorIntracomunitarias, UnaComprobacionQueFallaNoDaFila) {
  ConfiguracionTipos corta;
  for (int n = 1; n <= 10; ++n) corta.tiposigic(kListaIntracomunitarias).AddItem(std::to_string(n));
  corta.tiposigic(kListaIntracomunitarias).SetSelected(5, true);
  LineaRejilla fuera = Intra("43000010", "B12345674", "E1", "30");
  fuera.tipo = "50";
  EscribirLibro({fuera, Intra("43000011", "B12345674", "E2", "31")});
  otroslibros::LeeOperacionesIntracomunitarias(*ventana, corta, "03", "03");
  ASSERT_EQ(ventana->FX1.Rows(), 2);
  EXPECT_EQ(Celda(1, 8), "E2");
  EXPECT_TRUE(IdsLibro()[0].empty());
}

// Las cuentas de contado se comparan enteras; el mes inicial mayor que el final no lee nada.
TEST_F(LectorIntracomunitarias, CuentasDeContadoYPeriodoVacio) {
  tipos.cuentas(0) = "(43000,43001)";
  EscribirLibro({Intra("43000", "B12345674", "E1", "30"), Intra("4300", "B12345674", "E2", "31")});
  Leer();
  ASSERT_EQ(ventana->FX1.Rows(), 3);
  EXPECT_EQ(Celda(1, 12), "F2");
  EXPECT_EQ(Celda(2, 12), "F1");
  TearDown();
  SetUp();
  EscribirLibro({Intra("43000", "B12345674", "E1", "30")});
  Leer("03", "01");
  EXPECT_EQ(ventana->FX1.Rows(), 1);
}

}  // namespace

// Dos facturas de un asiento (misma cuenta y NIF): cada una su ID SII en sus propias líneas; el
// ID que ya tiene otra línea del asiento se queda.
TEST_F(LectorIntracomunitarias, DosFacturasDeUnAsientoTienenCadaUnaSuIdSii) {
  LineaRejilla e1 = Intra("43000010", "FR12345678901", "E1", "30");
  LineaRejilla e1b = e1;
  e1b.base = 40;
  LineaRejilla e2 = Intra("43000010", "FR12345678901", "E2", "30");
  LineaRejilla e3 = Intra("43000010", "FR12345678901", "E3", "30");
  e3.idSii = "ID-DE-OTRA";
  e3.marca = "";
  EscribirLibro({e1, e1b, e2, e3});
  Leer();
  ASSERT_EQ(ventana->FX1.Rows(), 3);
  const auto ids = IdsLibro();
  ASSERT_FALSE(ids[0].empty());
  EXPECT_EQ(ids[1], ids[0]);
  EXPECT_FALSE(ids[2].empty());
  EXPECT_NE(ids[2], ids[0]);
  EXPECT_EQ(ids[3], "ID-DE-OTRA");
  EXPECT_EQ(Celda(1, 8) + " " + Celda(1, 32), "E1 " + ids[0]);
  EXPECT_EQ(Celda(2, 8) + " " + Celda(2, 32), "E2 " + ids[2]);
}
