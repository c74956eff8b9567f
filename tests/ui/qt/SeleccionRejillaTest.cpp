// La ventana Qt real sobre las emitidas importadas de la demostración: lo que las órdenes toman de
// la ventana es lo que se ve. Las filas resaltadas por cualquier gesto (clic, mayúsculas, arrastre,
// flechas, Ctrl+A) son las que quitan Supr, "Borrar Documentos Seleccionados" y el botón lateral
// "Borrar", con sus facturas de la colección; un repintado no cambia la selección; sin selección
// no se quita nada; las fechas que se leen son las escritas en las cajas.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <set>

#include "PruebaQt.h"
#include "VentanaPrincipal.h"
#include "common/Programa.h"
#include "vb/Collection.h"

namespace prueba {
namespace {

class SeleccionRejillaQt : public PruebaQt {
protected:
  std::unique_ptr<vistaqt::VentanaPrincipal> Abrir() {
    auto v = std::make_unique<vistaqt::VentanaPrincipal>(Puertos());
    v->show();
    Esperar();
    return v;
  }
  // Las emitidas de todo el año en "Pendientes" (orden 19 sobre el libro 0).
  void Importar(vistaqt::VentanaPrincipal& v) {
    ventana::FrmSII& n = v.Nucleo();
    n.ElegirLibro(0);
    n.Text1 = {"01/01/26", "31/12/26"};
    n.Toolbar1_ButtonClick(19);
    v.Pintar();
    Esperar();
  }
  static QPoint Centro(QTableView* t, int fila) { return t->visualRect(t->model()->index(fila, 3)).center(); }
  static void Raton(QTableView* t, QEvent::Type tipo, int fila, Qt::KeyboardModifiers mod = {},
                    Qt::MouseButtons botones = Qt::LeftButton) {
    const QPoint p = Centro(t, fila);
    QMouseEvent e(tipo, p, t->viewport()->mapToGlobal(p), tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  botones, mod);
    QApplication::sendEvent(t->viewport(), &e);
  }
  static void Clic(QTableView* t, int fila, Qt::KeyboardModifiers mod = {}) {
    Raton(t, QEvent::MouseButtonPress, fila, mod);
    Raton(t, QEvent::MouseButtonRelease, fila, mod, Qt::NoButton);
    Esperar();
  }
  static void Tecla(QWidget* w, int tecla, Qt::KeyboardModifiers mod = {}) {
    QKeyEvent p(QEvent::KeyPress, tecla, mod);
    QApplication::sendEvent(w, &p);
    QKeyEvent s(QEvent::KeyRelease, tecla, mod);
    QApplication::sendEvent(w, &s);
    Esperar();
  }
  // Claves (columna 7) de la rejilla del núcleo.
  static std::vector<std::string> Claves(const ventana::Rejilla& r) {
    std::vector<std::string> c;
    for (int f = 1; f < r.Rows(); ++f) c.push_back(r.TextMatrix(f, 7));
    return c;
  }
  // Filas resaltadas en la vista (0-based).
  static std::set<int> Resaltadas(QTableView* t) {
    std::set<int> s;
    for (const QModelIndex& ix : t->selectionModel()->selectedRows()) s.insert(ix.row());
    return s;
  }
  static QAction* Accion(vistaqt::VentanaPrincipal& v, int orden) {
    for (QAction* a : v.Barra()->actions())
      if (a->data().toInt() == orden) return a;
    return nullptr;
  }
};

TEST_F(SeleccionRejillaQt, CadaGestoPorCadaOrdenDeBorrarQuitaLoResaltado) {
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  QTableView* t = v->Rejilla();
  struct Gesto {
    const char* nombre;
    std::function<void()> hacer;
    std::set<int> filas;  // lo que queda resaltado
  };
  const std::vector<Gesto> gestos = {
      {"clic", [&] { Clic(t, 2); }, {2}},
      {"clic y mayúsculas+clic", [&] { Clic(t, 1); Clic(t, 3, Qt::ShiftModifier); }, {1, 2, 3}},
      {"arrastre hacia arriba",
       [&] {
         Clic(t, 0);  // un clic antes: la barra de edición, con su "Borrar Documentos Seleccionados"
         Raton(t, QEvent::MouseButtonPress, 4);
         Raton(t, QEvent::MouseMove, 3);
         Raton(t, QEvent::MouseMove, 2);
         Raton(t, QEvent::MouseButtonRelease, 2, {}, Qt::NoButton);
         Esperar();
       },
       {2, 3, 4}},
      {"flechas", [&] { Clic(t, 0); Tecla(t, Qt::Key_Down); Tecla(t, Qt::Key_Down); Tecla(t, Qt::Key_Down, Qt::ShiftModifier); },
       {2, 3}},
      {"Ctrl+A", [&] { Clic(t, 2); Tecla(t, Qt::Key_A, Qt::ControlModifier); }, {}},  // todas
  };
  struct Borrar {
    const char* nombre;
    std::function<void()> hacer;
  };
  const std::vector<Borrar> borrados = {
      {"Supr", [&] { Tecla(t, Qt::Key_Delete); }},
      {"barra 78",
       [&] {
         QAction* a = Accion(*v, 78);
         ASSERT_NE(a, nullptr);
         a->trigger();
         Esperar();
       }},
      {"botón lateral Borrar",
       [&] {
         auto* b = v->findChild<QPushButton*>("ImageBtn(3)");
         ASSERT_NE(b, nullptr);
         b->click();
         Esperar();
       }},
  };
  for (const Gesto& g : gestos)
    for (const Borrar& b : borrados) {
      SCOPED_TRACE(std::string(g.nombre) + " + " + b.nombre);
      Importar(*v);
      const std::vector<std::string> antes = Claves(n.FX1);
      ASSERT_GE(antes.size(), 6u);
      EXPECT_TRUE(Resaltadas(t).empty());  // una rejilla nueva empieza sin selección
      g.hacer();
      std::set<int> esperadas = g.filas;
      if (esperadas.empty())
        for (int f = 0; f < static_cast<int>(antes.size()); ++f) esperadas.insert(f);
      ASSERT_EQ(Resaltadas(t), esperadas);
      ui->EsperarCaja(ui::vbYes, "eliminar del envio");
      b.hacer();
      EXPECT_FALSE(ui->Pendientes());
      std::vector<std::string> quedan;
      for (int f = 0; f < static_cast<int>(antes.size()); ++f)
        if (!esperadas.count(f)) quedan.push_back(antes[static_cast<size_t>(f)]);
      EXPECT_EQ(Claves(n.FX1), quedan);
      for (int f = 0; f < static_cast<int>(antes.size()); ++f)
        EXPECT_EQ(ElPrograma().ColeccionEmitidas->Contiene(antes[static_cast<size_t>(f)]), !esperadas.count(f))
            << antes[static_cast<size_t>(f)];
    }
}

// Un ancho de columna cambiado repinta la rejilla: la fila que se elige después es la que se quita.
// Sin ninguna fila elegida, Supr no quita nada ni pregunta.
TEST_F(SeleccionRejillaQt, ElRepintadoConservaLaSeleccionYSinSeleccionNoSeQuitaNada) {
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  QTableView* t = v->Rejilla();
  Importar(*v);
  const std::vector<std::string> antes = Claves(n.FX1);
  ASSERT_GE(antes.size(), 6u);
  Tecla(t, Qt::Key_Delete);  // nada elegido: ni pregunta (la prueba falla si la hay) ni borra
  EXPECT_EQ(Claves(n.FX1), antes);

  t->horizontalHeader()->resizeSection(3, t->columnWidth(3) + 90);  // como un arrastre del borde
  Clic(t, 4);
  v->resize(v->width() + 40, v->height());  // y otro repintado con la fila ya elegida
  Esperar();
  ASSERT_EQ(Resaltadas(t), std::set<int>{4});
  ui->EsperarCaja(ui::vbYes, "eliminar del envio");
  Tecla(t, Qt::Key_Delete);
  std::vector<std::string> quedan = antes;
  quedan.erase(quedan.begin() + 4);
  EXPECT_EQ(Claves(n.FX1), quedan);
  EXPECT_FALSE(ElPrograma().ColeccionEmitidas->Contiene(antes[4]));
  EXPECT_TRUE(ElPrograma().ColeccionEmitidas->Contiene(antes[0]));
  Captura(*v, "seleccion-tras-borrar");
}

// Las órdenes leen las fechas como están escritas en las cajas al pulsar el botón, aunque el foco
// no haya salido de ellas; una caja vacía o a medias es "Fechas incorrectas" y no se lee nada.
TEST_F(SeleccionRejillaQt, LasOrdenesLeenLasFechasComoEstanEscritas) {
  reloj->Poner(vb::Fecha::Desde(kAnioDemo, 12, 31, 12, 0, 0));
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  n.ElegirLibro(1);
  v->Pintar();
  auto* desde = v->findChild<QLineEdit*>("Text1_0");
  auto* hasta = v->findChild<QLineEdit*>("Text1_1");
  ASSERT_NE(desde, nullptr);
  ASSERT_NE(hasta, nullptr);
  QAction* importar = Accion(*v, 19);
  ASSERT_NE(importar, nullptr);
  desde->setText("01/11/26");
  hasta->setText("30/11/26");
  importar->trigger();
  Esperar();
  EXPECT_EQ(n.Text1[0], "01/11/26");
  EXPECT_EQ(n.Text1[1], "30/11/26");
  ASSERT_GT(n.FX1.Rows(), 1);
  // Sólo asientos de noviembre (columna 2, fecha del asiento).
  for (int f = 1; f < n.FX1.Rows(); ++f)
    EXPECT_NE(n.FX1.TextMatrix(f, 2).find("/11/"), std::string::npos) << n.FX1.TextMatrix(f, 2);

  struct Caso {
    const char* desde;
    const char* hasta;
  } casos[] = {{"", "30/11/26"}, {"01/11/26", ""}, {"12/0", "30/11/26"}, {"01/11/26", "3/1"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.desde) + " - " + c.hasta);
    desde->setText(c.desde);
    hasta->setText(c.hasta);
    const int filas = n.FX1.Rows();
    ui->EsperarCaja(ui::vbOK, "Fechas incorrectas");
    importar = Accion(*v, 19);
    ASSERT_NE(importar, nullptr);
    importar->trigger();
    Esperar();
    EXPECT_FALSE(ui->Pendientes());
    EXPECT_EQ(n.FX1.Rows(), filas);
  }
}

}  // namespace
}  // namespace prueba
