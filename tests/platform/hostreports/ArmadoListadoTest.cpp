// Armado de listados: partición del cuerpo, formato de las celdas y anchos de columna.
#include <gtest/gtest.h>

#include "hostreports/ArmadoListado.h"

using namespace listados;

namespace {

TEST(ArmadoListado, FilasCeldasYColumnas) {
  // Tres líneas de leyenda con cinco tabuladores, una fila vacía y filas de seis celdas.
  std::string cuerpo = "\t\t\t\t\t*ERROR GRAVE: Incidencia\r\n\r\n4300001\tCLIENTE\t14/03/25\t12\t345\tAVISO: x\r\n_\r\n";
  ui::Listado l = ArmarListado("Incidencias Emitidas", cuerpo, "14/03/2025", "Cliente,Nombre,Fecha,Nº Orden,Asiento,Mensaje",
                               "20,0,5,0,0,0", "10,25,10,6,25,25", "");
  ASSERT_EQ(l.filas.size(), 4u);  // el CR LF final no abre otra fila; la vacía de en medio se queda
  EXPECT_EQ(l.filas[0][5], "*ERROR GRAVE: Incidencia");
  EXPECT_EQ(l.filas[1], std::vector<std::string>(6));
  EXPECT_EQ(l.filas[2][2], "14/03/2025");
  EXPECT_EQ(l.filas[3][0], "_");
  EXPECT_EQ(l.cabeceras[3], "Nº Orden");
  EXPECT_EQ(l.anchos, (std::vector<int>{10, 25, 10, 6, 25, 25}));
}

TEST(ArmadoListado, MasCeldasQueCabecerasYListasConBlancos) {
  // Filas de ocho celdas con cinco cabeceras: salen las ocho columnas.
  ui::Listado l = ArmarListado("T", "a\tb\tc\td\te\tf\tg\th\r\n", "", "Cuenta, Asiento, importe", "0, 0 ,3", "", "");
  ASSERT_EQ(l.cabeceras.size(), 8u);
  EXPECT_EQ(l.cabeceras[1], "Asiento");
  EXPECT_EQ(l.cabeceras[7], "");
  EXPECT_EQ(l.formatos, (std::vector<int>{0, 0, 3, 0, 0, 0, 0, 0}));
  ASSERT_EQ(l.filas[0].size(), 8u);
  // Bytes de Windows-1252 sueltos salen como UTF-8.
  ui::Listado w = ArmarListado("Espa\xF1" "a", "Nu\xF1" "ez\r\n", "", "A\xF1o", "0", "", "");
  EXPECT_EQ(w.titulo, "España");
  EXPECT_EQ(w.filas[0][0], "Nuñez");
  EXPECT_EQ(w.cabeceras[0], "Año");
  // Sin cuerpo ni cabeceras: una columna y ninguna fila.
  ui::Listado vacio = ArmarListado("T", "", "", "", "0", "", "");
  EXPECT_TRUE(vacio.filas.empty());
  EXPECT_EQ(vacio.formatos.size(), 1u);
}

TEST(ArmadoListado, FormatoDeCeldas) {
  struct Caso {
    const char* texto;
    int formato;
    const char* esperado;
  } casos[] = {
      {"1234,5", fmtImporte, "1.234,50"},
      {"-1234567,891", fmtImporte, "-1.234.567,89"},
      {"0", fmtImporte, "0,00"},
      {"21,00", fmtImporte, "21,00"},
      {"1.234,50", fmtImporte, "1.234,50"},  // ya formateado: igual
      {" ", fmtImporte, " "},
      {"", fmtImporte, ""},
      {"n/d", fmtImporte, "n/d"},
      {"14/03/25", fmtFecha, "14/03/2025"},
      {"1/3/2025", fmtFecha, "01/03/2025"},
      {"2025-03-14", fmtFecha, "14/03/2025"},
      {"14/03/2025 10:22:01", fmtFecha, "14/03/2025 10:22:01"},
      {"sin fecha", fmtFecha, "sin fecha"},
      {"1234,5", fmtTexto, "1234,5"},
      {"4300001", 20, "4300001"},  // otros códigos: texto
  };
  for (auto& c : casos) EXPECT_EQ(FormatearCelda(c.texto, c.formato), c.esperado) << c.texto << " / " << c.formato;
}

TEST(ArmadoListado, AnchosPedidosAutomaticosYAjustados) {
  std::string mensaje(100, 'x');
  ui::Listado l = ArmarListado("T", "43\tNOMBRE\t1234567,5\t" + mensaje + "\r\n", "", "Cuenta,Nombre,Importe,Mensaje",
                               "0,0,3,0", "0,8,3", "");
  // Cuenta automática (mínimo 4), Nombre pedido, Importe nunca menor que su contenido, Mensaje
  // automático con tope.
  EXPECT_EQ(l.anchos, (std::vector<int>{6, 8, 12, 40}));
  EXPECT_EQ(AnchoNatural(l), 66);
  EXPECT_EQ(AnchosColumnas(l, 0), l.anchos);
  // Falta espacio: sólo se recortan las columnas de texto más anchas.
  std::vector<int> estrecho = AnchosColumnas(l, 40);
  EXPECT_EQ(estrecho[2], 12);
  int suma = 0;
  for (int a : estrecho) suma += a;
  EXPECT_EQ(suma, 40);
  EXPECT_EQ(estrecho[0], 6);
  EXPECT_LE(estrecho[3], 14);
  // Sobra espacio: se lo lleva la columna que se partiría.
  std::vector<int> ancho = AnchosColumnas(l, 200);
  EXPECT_EQ(ancho[3], 100);
  EXPECT_EQ(ancho[1], 8);
  // Un ancho desmesurado ("10,25,900") queda dentro de la página.
  ui::Listado m = ArmarListado("T", "1\tA\tB\r\n", "", "Cliente,Nombre,Mensaje", "20,0,0", "10,25,900", "");
  std::vector<int> a = AnchosColumnas(m, 150);
  EXPECT_EQ(a, (std::vector<int>{10, 25, 115}));
}

}  // namespace
