// La ventana Qt real sobre una instalación de demostración, sin pantalla (QT_QPA_PLATFORM=offscreen):
// se abre, enseña los registros de cada pestaña, el modelo de la vista y el del núcleo coinciden
// (cabeceras, filas, textos, colores y anchos) y la declaración VeriFactu se abre e imprime.
// Con VXSII_CAPTURAS=<carpeta> deja capturas de la ventana en esa carpeta.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QThread>
#include <QWheelEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <cstdlib>
#include <memory>

#include "ModeloRejilla.h"
#include "PruebaQt.h"
#include "VentanaDeclaracion.h"
#include "UiQt.h"
#include "VentanaPrincipal.h"

namespace prueba {
namespace {

class VentanaQt : public PruebaQt {
protected:
  std::unique_ptr<vistaqt::VentanaPrincipal> Abrir() {
    auto v = std::make_unique<vistaqt::VentanaPrincipal>(Puertos());
    v->show();
    Esperar();
    return v;
  }
  // La vista enseña lo que tiene el núcleo: cabeceras, filas, textos, colores y anchos.
  void ComprobarVistaYNucleo(vistaqt::VentanaPrincipal& v) {
    const ventana::Rejilla& r = v.Nucleo().FX1;
    QAbstractItemModel* m = v.Rejilla()->model();
    ASSERT_EQ(m->rowCount(), r.Rows() - 1);
    ASSERT_EQ(m->columnCount(), r.Cols());
    for (int c = 0; c < r.Cols(); ++c) {
      EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString().toStdString(), r.TextMatrix(0, c));
      const int px = static_cast<int>(std::lround(r.ColWidth(c) / 15.0));
      EXPECT_EQ(v.Rejilla()->isColumnHidden(c), px == 0) << c;
      if (px > 0) {
        EXPECT_EQ(v.Rejilla()->columnWidth(c), px) << c;
      }
    }
    for (int f = 1; f < r.Rows(); ++f)
      for (int c = 0; c < r.Cols(); ++c) {
        EXPECT_EQ(m->data(m->index(f - 1, c)).toString().toStdString(), r.TextMatrix(f, c));
        const QVariant fondo = m->data(m->index(f - 1, c), Qt::BackgroundRole);
        EXPECT_EQ(fondo.isValid(), r.CellBackColor(f, c) != 0);
      }
  }
};

std::vector<RegistroEstado> Registros() {
  return {{"EMITIDAS", "CORRECTO", "B76543210", "Distribuciones Alameda SL", "F2026-0001", "501", 1250.5},
          {"EMITIDAS", "CORRECTO", "B12121212", "Talleres Ribera SA", "F2026-0002", "502", 830},
          {"EMITIDAS", "CORRECTO", "A28000001", "Comercial Norte SL", "F2026-0003", "503", 96.4},
          {"EMITIDAS", "INCORRECTO", "B33445566", "Hostelería Levante SL", "F2026-0004", "504", 412},
          {"EMITIDAS", "INCORRECTO", "X1234567L", "Juan Pérez Gómez", "F2026-0005", "505", 78.9},
          {"EMITIDAS", "ANULADO", "B99887766", "Ferretería Sol SL", "F2026-0006", "506", 55, "1"}};
}

// El libro de operaciones intracomunitarias de la demostración importado con la orden 19: la vista
// enseña las filas que dejó el lector.
TEST_F(VentanaQt, ElLibroDeOperacionesIntracomunitariasEnsenaSusFilas) {
  // A fin de año: una factura fechada después de hoy espera a su fecha y no da fila.
  reloj->Poner(vb::Fecha::Desde(2026, 12, 31, 12, 0));
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  n.ElegirLibro(3);
  n.Text1 = {"01/01/26", "31/12/26"};
  n.Toolbar1_ButtonClick(19);
  v->Pintar();  // lo que hace la ventana tras pasar un evento al núcleo
  Esperar();
  ASSERT_GT(n.FX1.Rows(), 1);
  EXPECT_EQ(n.FX1.TextMatrix(1, 28), "Compra-Venta Intracomunitario");
  ComprobarVistaYNucleo(*v);
  Captura(*v, "ventana-intracomunitarias");
  v->resize(v->minimumSize());
  Esperar();
  Captura(*v, "ventana-intracomunitarias-minima");
}

TEST_F(VentanaQt, SeAbreSobreLaDemostracionYEnsenaCadaPestana) {
  AnadirEstados(Registros());
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  EXPECT_EQ(v->windowTitle(), "Velmorix SII");
  // La activación ya corrió: "Pendientes", el juego de importar y la barra de estado.
  EXPECT_EQ(v->Pestanas()->count(), 6);
  EXPECT_EQ(v->Pestanas()->tabText(3), "Aceptado con Errores");
  EXPECT_EQ(v->Pestanas()->currentIndex(), 0);
  EXPECT_EQ(n.panel[0], "0 Documentos Pendientes");
  EXPECT_EQ(v->statusBar()->findChildren<QLabel*>().size(), 5u);
  int botones = 0;
  for (QAction* a : v->Barra()->actions())
    if (a->data().isValid()) ++botones;
  EXPECT_EQ(botones, 12);  // el juego de importar: 13 identificadores, uno es separador
  auto* libros = v->findChild<QComboBox*>("Libroregistro");
  ASSERT_NE(libros, nullptr);
  EXPECT_EQ(libros->count(), 9);
  EXPECT_EQ(libros->currentText(), "Emitidas");
  auto* certificado = v->findChild<QComboBox*>("Toolbar1_combo0");
  ASSERT_NE(certificado, nullptr);
  EXPECT_EQ(certificado->count(), 3);
  ComprobarVistaYNucleo(*v);
  Captura(*v, "ventana-pendientes");

  // "Correcto" con un clic en la pestaña: tres registros, juego de consulta con el mes.
  v->Pestanas()->setCurrentIndex(1);
  Esperar();
  EXPECT_EQ(n.pestana, 1);
  EXPECT_EQ(v->Rejilla()->model()->rowCount(), 3);
  EXPECT_EQ(v->Rejilla()->model()->data(v->Rejilla()->model()->index(0, 3)).toString(), "Distribuciones Alameda SL");
  EXPECT_EQ(v->Rejilla()->model()->data(v->Rejilla()->model()->index(0, 5)).toString(), "1.250,50");
  EXPECT_NE(v->findChild<QComboBox*>("Toolbar1_combo1"), nullptr);
  EXPECT_EQ(n.panel[0], "3 Documentos Correcto");
  ComprobarVistaYNucleo(*v);
  Captura(*v, "ventana-correcto");

  // "Incorrecto" desde el menú lateral; un doble clic marca la fila y la vista la pinta.
  const auto menu = v->findChildren<QPushButton*>();
  QPushButton* incorrecto = nullptr;
  for (QPushButton* b : menu)
    if (b->text() == "Incorrecto" && b->isVisible()) incorrecto = b;
  ASSERT_NE(incorrecto, nullptr);
  incorrecto->click();
  Esperar();
  EXPECT_EQ(n.pestana, 2);
  EXPECT_EQ(n.EstadoSeleccionado, 2);
  ASSERT_EQ(v->Rejilla()->model()->rowCount(), 2);
  const QModelIndex celda = v->Rejilla()->model()->index(0, 3);
  v->Rejilla()->setCurrentIndex(celda);
  emit v->Rejilla()->doubleClicked(celda);
  Esperar();
  EXPECT_EQ(n.FX1.CellBackColor(1, 3), ventana::kColorMarca);
  EXPECT_EQ(v->Rejilla()->model()->data(celda, Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
  ComprobarVistaYNucleo(*v);
  Captura(*v, "ventana-incorrecto");

  // "Todas" desde el menú lateral: "Buscar" y "Periodo" con el selector de mes dentro.
  for (QPushButton* b : v->findChildren<QPushButton*>())
    if (b->text() == "Todas" && b->isVisible()) b->click();
  Esperar();
  EXPECT_EQ(n.pestana, 5);
  EXPECT_EQ(v->Rejilla()->model()->rowCount(), 6);
  auto* meses = v->findChild<QComboBox*>("Cbmeses");
  ASSERT_NE(meses, nullptr);
  EXPECT_TRUE(meses->isVisible());
  EXPECT_EQ(meses->count(), 12);
  ComprobarVistaYNucleo(*v);
  Captura(*v, "ventana-todas");
  incorrecto->click();
  Esperar();

  // Una ventana más grande escala los controles y la rejilla conserva sus filas.
  v->resize(v->width() * 5 / 4, v->height() * 5 / 4);
  Esperar();
  EXPECT_EQ(v->Rejilla()->model()->rowCount(), 2);
  EXPECT_GT(n.disposicion["FX1"].ancho, 15615 * 1.2);
  ComprobarVistaYNucleo(*v);
  Captura(*v, "ventana-grande");

  v->close();
  EXPECT_EQ(terminaciones, 1);
}

// "Revisar" de la barra de utilidades corre la revisión de las incorrectas con el año anterior.
TEST_F(VentanaQt, RevisarDeLaBarraDeUtilidadesCorreLaRevision) {
  auto v = Abrir();
  QAction* revisar = nullptr;
  for (QToolBar* t : v->findChildren<QToolBar*>())
    for (QAction* a : t->actions())
      if (a->text() == "Revisar") revisar = a;
  ASSERT_NE(revisar, nullptr);
  ui->EsperarCaja(ui::vbOK, "Proceso Finalizado");
  revisar->trigger();
  Esperar();
  EXPECT_FALSE(ui->Pendientes());
}

// Las entradas que guardan una respuesta sin enviar: el botón de importar (oculto al cargar, como
// en el original, pero con su manejador), la imagen de revisión con "DepDesarrollo" y el rótulo
// de la ejecución desatendida llegan al núcleo.
TEST_F(VentanaQt, ImportarRevisarYElRotuloDeLaEjecucionLleganAlNucleo) {
  UtilidadesHost().SaveSetting("DepDesarrollo", "1", "", "SII");
  auto v = Abrir();
  auto* importar = v->findChild<QPushButton*>("CmdImportarResp");
  ASSERT_NE(importar, nullptr);
  EXPECT_FALSE(importar->isVisible());
  std::string titulo;
  ui->EsperarFormulario([&](ui::Formulario& f) {
    titulo = f.titulo;
    return false;  // cancelado: nada cambia
  });
  importar->click();
  Esperar();
  EXPECT_EQ(titulo, "Seleccione opciones");

  auto* revisar = v->findChild<QPushButton*>("ImageComp");
  ASSERT_NE(revisar, nullptr);
  EXPECT_TRUE(revisar->isVisible());
  const std::string csv = ElPrograma().CarpetaDatos + "exportacion.csv";
  EscribirFichero(csv, "cabecera\r\n");
  ui->EsperarValor(csv).EsperarCaja(ui::vbOK, "Finalizada la revision de facturas");
  revisar->click();
  Esperar();
  EXPECT_FALSE(ui->Pendientes());
  Captura(*v, "ventana-revision");
  v->resize(v->minimumSize());
  Esperar();
  EXPECT_TRUE(revisar->isVisible());
  Captura(*v, "ventana-revision-minima");

  auto* rotulo = v->findChild<QLabel*>("AUTOMATICOL");
  ASSERT_NE(rotulo, nullptr);
  v->Nucleo().SeleccionarPestana(0);
  v->Nucleo().Toolbar1.Botones("");
  QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(1, 1), rotulo->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(rotulo, &suelta);
  Esperar();
  EXPECT_NE(v->Nucleo().Toolbar1.ListaBotones(), "");
}

TEST_F(VentanaQt, DeclaracionVeriFactuSeVeYSeImprime) {
  auto v = Abrir();
  vistaqt::VentanaDeclaracion d(v.get());
  d.show();
  Esperar();
  auto* version = d.findChild<QLabel*>("LaDeclaracion_2");
  ASSERT_NE(version, nullptr);
  EXPECT_TRUE(version->text().contains(QString::fromStdString(ventana::VersionPrograma())));
  EXPECT_EQ(d.findChild<QLabel*>("LaDeclaracion_11")->text(), "En Madrid, a 15/01/2026. ");
  Captura(d, "declaracion-verifactu");
  d.findChild<QPushButton*>("Imprimir")->click();
  ASSERT_EQ(ui->abiertos.size(), 1u);
  EXPECT_EQ(ui->abiertos[0], ElPrograma().CarpetaDatos + "Declaracionresponsable_SII.pdf");
  if (const char* carpeta = std::getenv("VXSII_CAPTURAS"))
    QFile::copy(QString::fromStdString(ui->abiertos[0]), QString::fromUtf8(carpeta) + "/Declaracionresponsable_SII.pdf");
  // Al cerrar la declaración, la ventana vuelve a "Pendientes".
  v->Nucleo().SeleccionarPestana(2);
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dlg = qobject_cast<vistaqt::VentanaDeclaracion*>(w); dlg && dlg->isVisible()) dlg->accept();
  });
  d.hide();
  v->MostrarDeclaracion();
  EXPECT_EQ(v->Nucleo().pestana, 0);
  EXPECT_EQ(v->Pestanas()->currentIndex(), 0);
}

// Lo que la vista decide sola: el ancho que el usuario da a una columna sigue tras repintar, las
// listas sólo cambian eligiendo, el clic derecho no mueve la selección y el reloj corre.
TEST_F(VentanaQt, AnchosDelUsuarioListasDeSoloElegirClicDerechoYReloj) {
  AnadirEstados(Registros());
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  v->Pestanas()->setCurrentIndex(1);
  Esperar();
  ASSERT_GE(v->Rejilla()->model()->rowCount(), 2);
  QHeaderView* cabecera = v->Rejilla()->horizontalHeader();
  const int ancho = v->Rejilla()->columnWidth(3) + 120;
  cabecera->resizeSection(3, ancho);  // como un arrastre del borde de la cabecera
  QMouseEvent fondo(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(v->centralWidget(), &fondo);  // un clic en el fondo repinta
  Esperar();
  EXPECT_EQ(v->Rejilla()->columnWidth(3), ancho);
  v->Pestanas()->setCurrentIndex(5);  // otra carga de la rejilla con el mismo juego de columnas
  Esperar();
  EXPECT_EQ(v->Rejilla()->columnWidth(3), ancho);
  Captura(*v, "ventana-ancho-usuario");

  // Una tecla o la rueda sobre la lista de libros no cambia de libro.
  auto* libros = v->findChild<QComboBox*>("Libroregistro");
  ASSERT_NE(libros, nullptr);
  for (int tecla : {int(Qt::Key_R), int(Qt::Key_Down), int(Qt::Key_End)}) {
    QKeyEvent k(QEvent::KeyPress, tecla, Qt::NoModifier, tecla == Qt::Key_R ? QStringLiteral("r") : QString());
    QApplication::sendEvent(libros, &k);
  }
  QWheelEvent rueda(QPointF(5, 5), libros->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(libros, &rueda);
  Esperar();
  EXPECT_EQ(libros->currentIndex(), 0);
  EXPECT_EQ(n.Libroregistro.indice, 0);

  // El clic derecho abre el menú sin mover la fila elegida.
  QTableView* r = v->Rejilla();
  r->setCurrentIndex(r->model()->index(0, 3));
  const QPoint otra = r->visualRect(r->model()->index(1, 3)).center();
  QMouseEvent derecho(QEvent::MouseButtonPress, otra, r->viewport()->mapToGlobal(otra), Qt::RightButton,
                      Qt::RightButton, {});
  QApplication::sendEvent(r->viewport(), &derecho);
  EXPECT_EQ(r->currentIndex().row(), 0);

  // Fecha, hora y bloqueo numérico en los paneles 2 a 4, con el reloj del programa.
  reloj->Poner(vb::Fecha::Desde(2026, 1, 15, 10, 42));
  QElapsedTimer espera;
  espera.start();
  while (espera.elapsed() < 1300) {
    QApplication::processEvents();
    QThread::msleep(20);
  }
  auto* barra = v->statusBar();
  QStringList textos;
  for (QLabel* l : barra->findChildren<QLabel*>()) textos << l->text();
  EXPECT_TRUE(textos.contains("15/01/2026")) << textos.join("|").toStdString();
  EXPECT_TRUE(textos.contains("10:42")) << textos.join("|").toStdString();
}

// En su tamaño más pequeño la ventana enseña todos sus controles dentro de ella y sin que el menú
// lateral tape la rejilla ni las pestañas.
TEST_F(VentanaQt, EnSuTamanoMasPequenoTodoSeAlcanza) {
  AnadirEstados(Registros());
  auto v = Abrir();
  v->resize(v->minimumSize());
  Esperar();
  Captura(*v, "ventana-minima");
  QWidget* centro = v->centralWidget();
  const QRect dentro = centro->rect();
  std::vector<QWidget*> menu;
  for (QWidget* w : centro->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!w->isVisible()) continue;
    EXPECT_TRUE(dentro.contains(w->geometry())) << w->objectName().toStdString() << " "
                                                << w->metaObject()->className() << " fuera de la ventana";
    if (auto* b = qobject_cast<QPushButton*>(w); b && b->text() == "Pendientes") menu.push_back(b);
  }
  ASSERT_FALSE(menu.empty());
  for (QWidget* m : menu) {
    EXPECT_FALSE(m->geometry().intersects(v->Rejilla()->geometry())) << "el menú lateral tapa la rejilla";
    EXPECT_FALSE(m->geometry().intersects(v->Pestanas()->geometry())) << "el menú lateral tapa las pestañas";
  }
}

// Las cajas hablan español.
TEST_F(VentanaQt, LasCajasLlevanSusBotonesEnEspanol) {
  ui::UiQt puerto;
  struct Caso {
    int botones;
    QStringList textos;
  };
  const std::vector<Caso> casos = {{ui::vbYesNo, {"Sí", "No"}},
                                   {ui::vbOKCancel, {"Aceptar", "Cancelar"}},
                                   {ui::vbYesNoCancel, {"Sí", "No", "Cancelar"}},
                                   {ui::vbOKOnly, {"Aceptar"}}};
  for (const Caso& c : casos) {
    QStringList vistos;
    QTimer::singleShot(0, [&vistos] {
      auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!m) return;
      for (QAbstractButton* b : m->buttons()) vistos << b->text();
      m->reject();
    });
    puerto.MsgBox(ui::Caja::Desde("¿Seguimos?", c.botones, "Velmorix SII"));
    vistos.sort();
    QStringList esperados = c.textos;
    esperados.sort();
    EXPECT_EQ(vistos, esperados) << vistos.join(",").toStdString();
  }
}

}  // namespace
}  // namespace prueba
