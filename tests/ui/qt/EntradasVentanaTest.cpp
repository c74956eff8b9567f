// La ventana Qt real: lo que llega al núcleo por sus entradas menos usadas (la franja de
// conciliación, "Periodo" y las franjas de sección, el cierre de la configuración, el conmutador
// de desarrollo, el bloqueo numérico), el cambio de periodo de varias emitidas con el diálogo de
// verdad, y ningún error que escape de un evento.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <memory>

#include "PruebaQt.h"
#include "UiQt.h"
#include "VentanaConciliacion.h"
#include "VentanaDeclaracion.h"
#include "VentanaPrincipal.h"
#include "commands/DespachadorOrdenes.h"
#include "common/Configuracion.h"
#include "common/Programa.h"
#include "config/InstanciaConfig.h"
#include "vb/Collection.h"
#include "vb/VbError.h"

namespace prueba {
namespace {

class EntradasVentanaQt : public PruebaQt {
protected:
  void TearDown() override {
    config::EstablecerVistaConfiguracion(nullptr);
    ui::EstablecerUi(ui);
    PruebaQt::TearDown();
  }
  std::unique_ptr<vistaqt::VentanaPrincipal> Abrir(ventana::PuertosFrmSII p = {}) {
    if (!p.apertura) p = Puertos();
    auto v = std::make_unique<vistaqt::VentanaPrincipal>(std::move(p));
    v->show();
    Esperar();
    return v;
  }
  static QAction* Accion(vistaqt::VentanaPrincipal& v, int orden) {
    for (QAction* a : v.Barra()->actions())
      if (a->data().toInt() == orden) return a;
    return nullptr;
  }
  static void Soltar(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(3, 3), w->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                  Qt::NoButton, {});
    QApplication::sendEvent(w, &e);
    Esperar();
  }
  static QLabel* Rotulo(QWidget& v, const QString& texto) {
    for (QLabel* l : v.findChildren<QLabel*>())
      if (l->text() == texto) return l;
    return nullptr;
  }
};

// "Periodo" (botón lateral 7) y las franjas de sección llaman al despachador sin orden: sólo el
// prólogo y la cola. La franja de conciliación (10) abre la conciliación, modal.
TEST_F(EntradasVentanaQt, PeriodoFranjasDeSeccionYFranjaDeConciliacion) {
  auto v = Abrir();
  Programa& p = ElPrograma();
  GrabarConfiguracion("Solofichero", "1", p.NifEmpresa, "SII");
  struct Caso {
    const char* nombre;
    std::function<void()> pulsar;
  };
  const std::vector<Caso> casos = {
      {"Periodo", [&] { v->findChild<QPushButton*>("ImageBtn(7)")->click(); Esperar(); }},
      {"HERRAMIENTAS", [&] { Soltar(Rotulo(*v, "HERRAMIENTAS")); }},
      {"UTILIDADES", [&] { Soltar(Rotulo(*v, "UTILIDADES")); }},
  };
  ASSERT_NE(v->findChild<QPushButton*>("ImageBtn(7)"), nullptr);
  ASSERT_NE(Rotulo(*v, "HERRAMIENTAS"), nullptr);
  ASSERT_NE(Rotulo(*v, "UTILIDADES"), nullptr);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    p.SoloFicheroActivo = false;
    p.RutaXmlGenerado = "anterior.xml";
    c.pulsar();
    EXPECT_TRUE(p.SoloFicheroActivo);
    EXPECT_EQ(p.RutaXmlGenerado, "");
  }

  v->Nucleo().SeleccionarPestana(2);
  v->Pintar();
  bool vista = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<vistaqt::VentanaConciliacion*>(w); d && d->isVisible()) {
        vista = d->isModal();
        d->reject();
      }
  });
  auto* franja = v->findChild<QFrame*>("ImageBtn(10)");
  ASSERT_NE(franja, nullptr);
  EXPECT_TRUE(franja->isVisible());
  Soltar(franja);
  EXPECT_TRUE(vista) << "la franja no abrió la conciliación";
  EXPECT_EQ(v->Nucleo().pestana, 0) << "al cerrarla la ventana se activa otra vez";
}

// Al cerrarse la configuración la ventana se activa otra vez: "Pendientes" y la rejilla recargada.
TEST_F(EntradasVentanaQt, CerrarLaConfiguracionActivaLaVentana) {
  auto v = Abrir();
  int mostrada = 0;
  config::EstablecerVistaConfiguracion([&](config::FrmConfig&) { ++mostrada; });
  for (QPushButton* b : v->findChildren<QPushButton*>())
    if (b->text() == "Incorrecto" && b->isVisible()) b->click();
  Esperar();
  ASSERT_EQ(v->Nucleo().pestana, 2);
  for (QPushButton* b : v->findChildren<QPushButton*>())
    if (b->text() == "Configuración" && b->isVisible()) b->click();
  Esperar();
  EXPECT_EQ(mostrada, 1);
  EXPECT_EQ(v->Nucleo().pestana, 0);
  EXPECT_EQ(v->Pestanas()->currentIndex(), 0);
  EXPECT_EQ(v->Nucleo().EstadoSeleccionado, 0);
}

// Tras un cambio de pestaña que pone el mes actual en la barra, "Periodo" dice el mismo mes.
TEST_F(EntradasVentanaQt, PeriodoYMesDeLaBarraDicenLoMismo) {
  reloj->Poner(vb::Fecha::Desde(kAnioDemo, 12, 10));
  auto v = Abrir();
  auto pulsar = [&](const char* texto) {
    for (QPushButton* b : v->findChildren<QPushButton*>())
      if (b->text() == texto && b->isVisible()) b->click();
    Esperar();
  };
  pulsar("Correcto");
  auto* periodo = v->findChild<QComboBox*>("Cbmeses");
  ASSERT_NE(periodo, nullptr);
  periodo->setCurrentIndex(1);
  emit periodo->activated(1);  // "02" elegido en "Periodo"
  Esperar();
  auto* mes = v->findChild<QComboBox*>("Toolbar1_combo1");
  ASSERT_NE(mes, nullptr);
  EXPECT_EQ(mes->currentText(), "02");
  pulsar("Pendientes");
  pulsar("Correcto");  // la barra vuelve al mes actual
  mes = v->findChild<QComboBox*>("Toolbar1_combo1");
  ASSERT_NE(mes, nullptr);
  EXPECT_EQ(mes->currentText(), "12");
  EXPECT_EQ(periodo->currentText(), "12");
  Captura(*v, "periodo-y-mes");
}

// El conmutador de desarrollo: fuera de la vista salvo en modo desarrollo (o ya puesto), y nunca
// cambia de lector sin preguntar.
TEST_F(EntradasVentanaQt, ElConmutadorDeDesarrolloNoCambiaDeLectorSinPreguntar) {
  {
    auto v = Abrir();
    auto* b = v->findChild<QPushButton*>("CmdColecciones");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isVisible());
  }
  UtilidadesHost().SaveSetting("DepDesarrollo", "1", "", "SII");
  auto v = Abrir();
  auto* b = v->findChild<QPushButton*>("CmdColecciones");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isVisible());
  EXPECT_EQ(b->text(), "Usuarios");
  ui->EsperarCaja(ui::vbNo, "lector de desarrollo");
  b->click();
  Esperar();
  EXPECT_EQ(UtilidadesHost().GetSetting("Zuvek", "Desarrollo", "", "SII"), "");
  EXPECT_EQ(b->text(), "Usuarios");
  ui->EsperarCaja(ui::vbYes, "lector de desarrollo");
  b->click();
  Esperar();
  EXPECT_EQ(UtilidadesHost().GetSetting("Zuvek", "Desarrollo", "", "SII"), "1");
  EXPECT_EQ(b->text(), "Zuvek T.");
}

// El panel del bloqueo numérico dice el estado del teclado desde el principio y lo sigue, sin
// esperar a ninguna tecla.
TEST_F(EntradasVentanaQt, ElBloqueoNumericoEsElEstadoDelTeclado) {
  std::optional<bool> estado = true;
  ventana::PuertosFrmSII p = Puertos();
  p.bloqueoNumerico = [&] { return estado; };
  auto v = Abrir(std::move(p));
  auto panel = [&] {
    QStringList t;
    for (QLabel* l : v->statusBar()->findChildren<QLabel*>()) t << l->text();
    return t;
  };
  EXPECT_TRUE(panel().contains("NUM")) << panel().join("|").toStdString();
  estado = false;
  QElapsedTimer espera;
  espera.start();
  while (espera.elapsed() < 1300) {
    QApplication::processEvents();
    QThread::msleep(20);
  }
  EXPECT_FALSE(panel().contains("NUM")) << panel().join("|").toStdString();
  estado = std::nullopt;  // sin indicador que leer: en blanco
  QKeyEvent tecla(QEvent::KeyPress, Qt::Key_NumLock, Qt::NoModifier, 0, 0x10, 0x10);
  QApplication::sendEvent(v->Rejilla(), &tecla);
  Esperar();
  EXPECT_FALSE(panel().contains("NUM"));
}

// La declaración enseña los rótulos que tiene, sin cabecera añadida.
TEST_F(EntradasVentanaQt, LaDeclaracionSoloLlevaSusRotulos) {
  auto v = Abrir();
  vistaqt::VentanaDeclaracion d(v.get());
  d.show();
  Esperar();
  for (QLabel* l : d.findChildren<QLabel*>())
    EXPECT_TRUE(l->objectName().startsWith("LaDeclaracion_")) << l->text().toStdString();
  Captura(d, "declaracion-sin-cabecera");
}

// El cambio de ejercicio y periodo de varias emitidas con el diálogo de verdad: el periodo viene
// en el mes actual y el botón que promete el título cambia todas las elegidas.
TEST_F(EntradasVentanaQt, ElCambioDePeriodoDeVariasEmitidasLasCambiaTodas) {
  reloj->Poner(vb::Fecha::Desde(kAnioDemo, 5, 20, 10, 0, 0));
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  n.ElegirLibro(0);
  n.Text1 = {"01/01/26", "31/12/26"};
  n.Toolbar1_ButtonClick(19);
  v->Pintar();
  Esperar();
  QTableView* t = v->Rejilla();
  ASSERT_GE(t->model()->rowCount(), 5);
  auto clic = [&](int fila, Qt::KeyboardModifiers mod) {
    const QPoint p = t->visualRect(t->model()->index(fila, 3)).center();
    QMouseEvent pulsa(QEvent::MouseButtonPress, p, t->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, mod);
    QApplication::sendEvent(t->viewport(), &pulsa);
    QMouseEvent suelta(QEvent::MouseButtonRelease, p, t->viewport()->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, mod);
    QApplication::sendEvent(t->viewport(), &suelta);
    Esperar();
  };
  clic(1, {});
  clic(3, Qt::ShiftModifier);
  std::vector<std::string> claves;
  for (int f = 2; f <= 4; ++f) claves.push_back(n.FX1.TextMatrix(f, 7));

  auto puerto = std::make_shared<ui::UiQt>();
  puerto->Padre(v.get());
  ui::EstablecerUi(puerto);
  QString periodoInicial, titulo;
  bool boton = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d) return;
    titulo = d->windowTitle();
    const auto listas = d->findChildren<QComboBox*>();
    if (listas.size() != 2) return d->reject();
    periodoInicial = listas[1]->currentText();
    listas[0]->setCurrentText(QString::number(kAnioDemo - 1));
    listas[1]->setCurrentText("07");
    if (auto* todos = d->findChild<QPushButton*>("BotonCodigo2")) {
      boton = true;
      todos->click();
    } else {
      d->accept();
    }
  });
  QAction* editar = Accion(*v, 23);
  ASSERT_NE(editar, nullptr);
  editar->trigger();
  Esperar();
  ui::EstablecerUi(ui);
  EXPECT_EQ(titulo, "Cambiar el Ejercicio y/o Período a los registros seleccionados");
  EXPECT_EQ(periodoInicial, "05");
  EXPECT_TRUE(boton);
  for (const std::string& c : claves) {
    auto r = ElPrograma().ColeccionEmitidas->Item(c).ComoObjeto();
    EXPECT_EQ(vb::CStr(r->Leer("COLEM01PERIODOLIQUIDACIONEJERCICIO")), std::to_string(kAnioDemo - 1)) << c;
    EXPECT_EQ(vb::CStr(r->Leer("COLEM02PERIODOLIQUIDACIONPERIODO")), "07") << c;
  }
}

// Un error que nadie atiende no sale del evento: queda en el registro de errores, se dice en la
// caja del programa y la ventana sigue recibiendo órdenes.
class OrdenesQueFallan : public ventana::OrdenesNoDisponibles {
public:
  std::vector<int> recibidas;
  void Toolbar1_ButtonClick(ventana::FrmSII&, int orden) override {
    recibidas.push_back(orden);
    if (orden == 76) throw std::runtime_error("fallo de prueba");
    if (orden == 22) vb::Raise(5, "llamada de prueba no válida");
  }
};

TEST_F(EntradasVentanaQt, NingunErrorSaleDeUnEventoDeLaVentana) {
  auto ordenes = std::make_shared<OrdenesQueFallan>();
  ventana::PuertosFrmSII p = Puertos();
  p.ordenes = ordenes;
  auto v = Abrir(p);
  for (const auto& [orden, texto] : std::vector<std::pair<int, std::string>>{{76, "fallo de prueba"},
                                                                              {22, "llamada de prueba no válida"}}) {
    QAction* a = Accion(*v, orden);
    ASSERT_NE(a, nullptr) << orden;
    ui->EsperarCaja(ui::vbOK, texto);
    a->trigger();
    Esperar();
    EXPECT_FALSE(ui->Pendientes()) << orden;
  }
  EXPECT_EQ(ui->cajas.back().icono, ui::vbCritical);
  EXPECT_EQ(ui->cajas.back().titulo, "Velmorix SII");
  const std::string registro = LeerFichero(Home().Unir("logs/errors.jsonl"));
  EXPECT_NE(registro.find("app.main_form.event.failed"), std::string::npos) << registro;
  EXPECT_NE(registro.find("fallo de prueba"), std::string::npos);
  // La ventana sigue: habilitada y con sus órdenes.
  EXPECT_TRUE(v->Barra()->isEnabled());
  Accion(*v, 113)->trigger();
  Esperar();
  EXPECT_EQ(ordenes->recibidas.back(), 113);
}

}  // namespace
}  // namespace prueba
