// Redisposición de la ventana a dos tamaños y filas de botones laterales por estado.
#include <gtest/gtest.h>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "mainwindow/DisposicionVentana.h"

using namespace ventana;

namespace {

TEST(DisposicionVentana, PrimeraLlamadaSoloAnotaYAplicaLasReglasFijas) {
  Disposicion d = DisposicionInicial();
  Redisponer(d, 30000, 20000, kAnchoDiseno, kAltoDiseno);
  EXPECT_TRUE(d.controlesMedidos);
  EXPECT_EQ(d.anchoCombosOriginal, 4000);
  EXPECT_DOUBLE_EQ(d["Libroregistro"].izquierda, 4440);  // nada escalado
  // Reglas fijas: barra bajo las pestañas, dos filas de selectores, rejilla bajo los botones.
  EXPECT_DOUBLE_EQ(d["Toolbar1"].arriba, d["SSTab1"].arriba + 450);
  EXPECT_DOUBLE_EQ(d["Cbcertificados"].izquierda, 4440 + 3615 + 200);
  EXPECT_DOUBLE_EQ(d["cbcomunicacion"].arriba, 120 + 600);
  EXPECT_DOUBLE_EQ(d["Text1(0)"].izquierda, 15000 + 1575 + 100);
  EXPECT_DOUBLE_EQ(d["Command1(0)"].izquierda, 16675 + 1695 + 100);
  EXPECT_DOUBLE_EQ(d["Text1(1)"].arriba, 720);
  const double filaBotones = d["ImageBtn(0)"].arriba;
  EXPECT_DOUBLE_EQ(d["FX1"].arriba, filaBotones + 855 + 50);
  EXPECT_DOUBLE_EQ(d["FX1"].alto, 9510 - (filaBotones + 905) - 255 - 200);
  EXPECT_DOUBLE_EQ(d["Picture1"].arriba, 9510 - 255 - 50);
  EXPECT_DOUBLE_EQ(d["LbCab(1)"].izquierda, 4440 + 7815 + 200);
  EXPECT_DOUBLE_EQ(d["FX1"].fuente, 12);
  EXPECT_DOUBLE_EQ(d["SSTab1"].fuente, 12);
  EXPECT_EQ(d.apilado.front(), "ImageOff(15)");
}

TEST(DisposicionVentana, CrecerUnVeintePorCientoEscalaCajasYSoloMueveLosSelectores) {
  Disposicion d = DisposicionInicial();
  Redisponer(d, kAnchoDiseno, kAltoDiseno, kAnchoDiseno, kAltoDiseno);
  Redisponer(d, kAnchoDiseno * 1.2, kAltoDiseno * 1.2, kAnchoDiseno, kAltoDiseno);
  // Control general: caja y fuente un 20 % mayores.
  EXPECT_NEAR(d["StatusBar1"].ancho, 18960 * 1.2, 0.5);
  EXPECT_NEAR(d["StatusBar1"].arriba, 9510 * 1.2, 0.5);
  EXPECT_NEAR(d["StatusBar1"].fuente, 8 * 1.2, 0.01);
  EXPECT_NEAR(d["FX1"].ancho, 15615 * 1.2, 0.5);
  // Selectores, fechas, rótulos e imágenes laterales: sólo se mueven y pierden el borde.
  EXPECT_NEAR(d["Libroregistro"].izquierda, 4440 * 1.2, 0.5);
  EXPECT_DOUBLE_EQ(d["Libroregistro"].ancho, 3615);
  EXPECT_NEAR(d["ImageBtn(1)"].izquierda, 5520 * 1.2, 0.5);
  EXPECT_DOUBLE_EQ(d["ImageBtn(1)"].ancho, 2175);
  EXPECT_FALSE(d["LbCab(4)"].borde);
  // Pestañas: alto y fuente de diseño (12 al final); barra: alto fijo y arriba pegada a las pestañas.
  EXPECT_DOUBLE_EQ(d["SSTab1"].alto, 450);
  EXPECT_DOUBLE_EQ(d["SSTab1"].fuente, 12);
  EXPECT_DOUBLE_EQ(d["Toolbar1"].alto, 570);
  EXPECT_DOUBLE_EQ(d["Toolbar1"].arriba, d["SSTab1"].Abajo());
  EXPECT_NEAR(d.comboWidth, 4000 * 1.2, 0.01);
  EXPECT_DOUBLE_EQ(d["FX1"].fuente, 12);
  // Volver al tamaño de carga deja las cajas de diseño (sin acumular redondeos).
  Redisponer(d, kAnchoDiseno, kAltoDiseno, kAnchoDiseno, kAltoDiseno);
  EXPECT_NEAR(d["StatusBar1"].ancho, 18960, 1e-6);
  EXPECT_NEAR(d["Libroregistro"].izquierda, 4440, 1e-6);
}

TEST(DisposicionVentana, UnaVentanaDiminutaNoEscalaPeroSiAplicaLasReglas) {
  Disposicion d = DisposicionInicial();
  Redisponer(d, kAnchoDiseno, kAltoDiseno, kAnchoDiseno, kAltoDiseno);
  d["FX1"].arriba = 1;
  Redisponer(d, 200, 9000, kAnchoDiseno, kAltoDiseno);
  EXPECT_DOUBLE_EQ(d["StatusBar1"].ancho, 18960);
  EXPECT_DOUBLE_EQ(d["FX1"].arriba, d["ImageBtn(0)"].Abajo() + 50);
}

class BotonesLaterales : public prueba::PruebaVentana {};

// Rótulos visibles de la fila de botones, de izquierda a derecha (sin la franja 10).
std::string Fila(FrmSII& v) {
  static const std::map<int, std::string> rotulos = {{0, "Importar"}, {1, "Generar"}, {2, "Buscar"},
                                                     {3, "Borrar"},   {4, "Cambiar estado"}, {7, "Periodo"},
                                                     {8, "Opciones"}, {9, "Plazo"}};
  std::vector<std::pair<double, std::string>> vistos;
  for (const auto& [i, r] : rotulos) {
    const Caja& c = v.disposicion[Clave("ImageBtn", i)];
    if (c.visible) vistos.push_back({c.izquierda, r});
  }
  std::sort(vistos.begin(), vistos.end());
  std::string t;
  for (const auto& [x, r] : vistos) t += (t.empty() ? "" : ",") + r;
  return t;
}

TEST_F(BotonesLaterales, FilaPorEstadoPegadaALaRejilla) {
  FrmSII& v = Abrir();
  struct Caso {
    int estado;
    bool trasImportar;
    const char* fila;
  } casos[] = {{0, false, "Importar,Generar,Opciones,Plazo,Buscar,Borrar"},
               {0, true, "Importar,Generar,Plazo,Buscar,Borrar"},
               {1, false, "Buscar,Periodo"},
               {4, false, "Buscar,Periodo"},
               {2, false, "Buscar,Borrar"},
               {3, false, "Buscar,Cambiar estado"}};
  for (const Caso& c : casos) {
    v.configuraImagenBTN(c.estado, c.trasImportar);
    EXPECT_EQ(Fila(v), c.fila) << c.estado;
    EXPECT_TRUE(v.disposicion["ImageBtn(10)"].visible);
    EXPECT_EQ(v.disposicion.apilado.front(), "ImageBtn(10)");
  }
  v.configuraImagenBTN(0, false);
  const double x0 = v.disposicion["FX1"].izquierda;
  EXPECT_DOUBLE_EQ(v.disposicion["ImageBtn(0)"].izquierda, x0);
  EXPECT_DOUBLE_EQ(v.disposicion["ImageBtn(8)"].izquierda, x0 + 2175 + 2175);  // uno tras otro
  // "Periodo" lleva dentro el selector de mes, 350 a la derecha y abajo de su esquina.
  v.configuraImagenBTN(5, false);
  EXPECT_DOUBLE_EQ(v.disposicion["ImageBtn(2)"].izquierda, x0 + 50);
  EXPECT_TRUE(v.disposicion["Cbmeses"].visible);
  EXPECT_DOUBLE_EQ(v.disposicion["Cbmeses"].izquierda, v.disposicion["ImageBtn(7)"].izquierda + 350);
  EXPECT_DOUBLE_EQ(v.disposicion["Cbmeses"].arriba, v.disposicion["ImageBtn(7)"].arriba + 350);
  EXPECT_EQ(v.disposicion.apilado.back(), "Cbmeses");
}

TEST_F(BotonesLaterales, ResaltadoAlPasarElPunteroYBotonesDeshabilitadosAlCargar) {
  FrmSII& v = Abrir();
  v.ImageBtn_MouseMove(1);
  EXPECT_FALSE(v.disposicion["ImageBtn(1)"].visible);
  EXPECT_TRUE(v.disposicion["ImageBtnON(1)"].visible);
  EXPECT_DOUBLE_EQ(v.disposicion["ImageBtnON(1)"].izquierda, v.disposicion["ImageBtn(1)"].izquierda);
  v.ImageBtn_MouseMove(10);  // la franja no resalta y apaga el resaltado
  EXPECT_FALSE(v.disposicion["ImageBtnON(1)"].visible);
  EXPECT_TRUE(v.disposicion["ImageBtn(1)"].visible);
  v.Deshabilitabotones();
  EXPECT_TRUE(v.menuLateralHabilitado[0]);
  EXPECT_FALSE(v.menuLateralHabilitado[3]);
  EXPECT_FALSE(v.botonesHabilitados[10]);
  v.Habilitabotones();
  EXPECT_TRUE(v.botonesHabilitados[0]);
  EXPECT_TRUE(v.menuLateralHabilitado[5]);
}

TEST_F(BotonesLaterales, AlRedimensionarLaRejillaConservaSuContenidoYSuJuego) {
  FrmSII& v = Abrir();
  v.ImageOff_Click(1);  // el menú lateral elige "Correcto"
  v.FX1.Rows(2);
  v.FX1.TextMatrix(1, 3, "Cliente");
  v.Form_Resize(kAnchoDiseno * 1.5, kAltoDiseno * 1.5);
  EXPECT_EQ(v.FX1.Cols(), 20);
  EXPECT_EQ(v.FX1.TextMatrix(1, 3), "Cliente");
  EXPECT_EQ(v.FX1.ColWidth(3), RedondeoPar(RedondeoPar(kAnchoDiseno * 1.5) * 0.159));
  EXPECT_EQ(Fila(v), "Buscar,Periodo");  // el estado resaltado del menú lateral
  v.SeleccionarPestana(2);
  v.Form_Resize(kAnchoDiseno, kAltoDiseno);
  EXPECT_EQ(v.FX1.Cols(), 37);
}

}  // namespace
