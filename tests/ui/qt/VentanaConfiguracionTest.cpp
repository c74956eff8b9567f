// La ventana Qt de la configuración sobre su núcleo: cada panel pintado (capturas al tamaño de
// diseño y al mínimo con VXSII_CAPTURAS=<carpeta>), cada control alcanzable con las barras del
// panel, y lo que el usuario cambia en los controles llega al núcleo y se guarda.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QKeyEvent>
#include <cstdlib>

#include "PruebaQt.h"
#include "SIICollections/config/PruebaConfig.h"
#include "UiQt.h"
#include "VentanaConfiguracion.h"
#include "vb/Formato.h"

namespace {

// Teclea el texto en el control, tecla a tecla.
void Teclear(QWidget* w, const QString& texto) {
  for (QChar c : texto) {
    QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(w, &pulsa);
  }
}

class VentanaConfiguracionQt : public prueba::PruebaConfig, protected prueba::QtSinPantalla {
protected:
  static void SetUpTestSuite() { IniciarQt(); }
  void SetUp() override {
    PruebaConfig::SetUp();
    ElPrograma().CuentasContadoClientes = "430";
    Cuenta("43000009", 1);
    tipos.tiposigic(0).AddItem("01,IVA GENERAL (21%+0%)");
    tipos.tiposigic(0).AddItem("02,ENTREGA UE (0%+0%)");
    tipos.tiposigic(0).SetSelected(1, true);
    Poner("Consentimiento", "1");
    n = std::make_unique<config::FrmConfig>(tipos);
    n->Form_Load();
  }
  std::unique_ptr<config::FrmConfig> n;
};

TEST_F(VentanaConfiguracionQt, CadaPanelSePintaYSusControlesSeAlcanzan) {
  reloj->Poner(vb::Fecha::Desde(2026, 3, 15, 9, 0, 0));
  GrabarAuditoria("Procesos\\Configuracion: Se marca la opcion Trabajar por mes de factura");
  vistaqt::VentanaConfiguracion v(*n);
  v.show();
  Esperar();
  const char* nombres[4] = {"general", "automatica", "tipos", "trazabilidad"};
  auto* paneles = v.findChild<QStackedWidget*>();
  ASSERT_NE(paneles, nullptr);
  for (int tamano = 0; tamano < 2; ++tamano) {
    if (tamano == 1) v.resize(v.minimumSize());
    for (int i = 0; i < 4; ++i) {
      v.Pestanas()->tabBarClicked(i);
      Esperar();
      EXPECT_EQ(n->PanelVisible, i);
      EXPECT_EQ(paneles->currentIndex(), i);
      auto* area = qobject_cast<QScrollArea*>(paneles->currentWidget());
      ASSERT_NE(area, nullptr);
      // Todo control del panel se puede traer a la vista con las barras.
      for (QWidget* w : area->widget()->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(area->widget()) || qobject_cast<QScrollArea*>(w)) continue;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLineEdit*>(w)) continue;
        area->ensureWidgetVisible(w, 0, 0);
        Esperar();
        const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), QSize(1, 1));
        EXPECT_TRUE(area->viewport()->rect().contains(r.topLeft()))
            << nombres[i] << ": " << w->metaObject()->className() << " " << w->objectName().toStdString();
      }
      area->ensureVisible(0, 0);
      Esperar();
      Captura(v, std::string("configuracion-") + nombres[i] + (tamano ? "-minima" : ""));
    }
  }
  EXPECT_EQ(n->TbTraza[0].Text, "01/03/26");
  EXPECT_EQ(n->CFFx1.Rows(), 2);
}

TEST_F(VentanaConfiguracionQt, LoQueSeCambiaEnLosControlesSeGuarda) {
  vistaqt::VentanaConfiguracion v(*n);
  v.show();
  Esperar();
  QCheckBox* mes = nullptr;
  for (QCheckBox* c : v.findChildren<QCheckBox*>())
    if (c->accessibleName().toStdString() == n->Checkmes.Caption) mes = c;
  ASSERT_NE(mes, nullptr);
  mes->click();
  EXPECT_EQ(Ajuste("Presentapormes"), "1");
  auto* limite = v.findChild<QLineEdit*>("CantidadFacturasEmitidas");
  ASSERT_NE(limite, nullptr);
  auto tecla = [&](int clave, const QString& texto) {
    QKeyEvent e(QEvent::KeyPress, clave, Qt::NoModifier, texto);
    QApplication::sendEvent(limite, &e);
  };
  tecla(Qt::Key_Backspace, QString());
  tecla(Qt::Key_5, QStringLiteral("5"));
  EXPECT_EQ(limite->text().toStdString(), "9995");
  EXPECT_EQ(Ajuste("CantidadFacturasEmitidas"), "9995");
  v.Pestanas()->tabBarClicked(1);
  auto* clave = v.findChild<QLineEdit*>("CONTRASENAVELMORIX");
  ASSERT_NE(clave, nullptr);
  EXPECT_EQ(clave->echoMode(), QLineEdit::Password);
}

// Al tamaño de diseño (19170 x 10380 twips) todo el panel de trazabilidad cabe sin barras: los
// botones de los informes están dentro de la ventana.
TEST_F(VentanaConfiguracionQt, AlTamanoDeDisenoLosInformesCabenEnLaVentana) {
  vistaqt::VentanaConfiguracion v(*n);
  v.show();
  Esperar();
  EXPECT_EQ(v.size(), QSize(1278, 692));
  v.Pestanas()->tabBarClicked(3);
  Esperar();
  for (const char* texto : {"Ver por pantalla", "Informe en Pdf", "Informe en Excel"}) {
    QPushButton* boton = nullptr;
    for (QPushButton* b : v.findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8(texto)) boton = b;
    ASSERT_NE(boton, nullptr) << texto;
    const QRect r(boton->mapTo(&v, QPoint(0, 0)), boton->size());
    EXPECT_TRUE(v.rect().contains(r)) << texto << " en " << r.x() << "+" << r.width() << " de " << v.width();
    auto* area = qobject_cast<QScrollArea*>(v.findChild<QStackedWidget*>()->currentWidget());
    ASSERT_NE(area, nullptr);
    const QRect enVista(boton->mapTo(area->viewport(), QPoint(0, 0)), boton->size());
    EXPECT_TRUE(area->viewport()->rect().contains(enVista)) << texto;
  }
}

// Las cajas de límite respetan el cursor y la selección, y lo que se ve es lo guardado y lo
// auditado, también tras Supr (que no es una tecla de carácter).
TEST_F(VentanaConfiguracionQt, LasCajasDeLimiteRespetanCursorYSeleccion) {
  vistaqt::VentanaConfiguracion v(*n);
  v.show();
  Esperar();
  auto* caja = v.findChild<QLineEdit*>("CantidadFacturasEmitidas");
  ASSERT_NE(caja, nullptr);
  auto tecla = [&](int clave, const QString& texto, Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, clave, mod, texto);
    QApplication::sendEvent(caja, &e);
    Esperar();
  };
  struct Caso {
    const char* nombre;
    std::function<void()> preparar;  // cursor o selección sobre "1234"
    int clave;
    QString texto;
    std::string queda;
  } casos[] = {
      {"todo seleccionado y una cifra", [&] { caja->selectAll(); }, Qt::Key_5, QStringLiteral("5"), "5"},
      {"retroceso al principio", [&] { caja->setCursorPosition(0); }, Qt::Key_Backspace, {}, "1234"},
      {"retroceso en medio", [&] { caja->setCursorPosition(2); }, Qt::Key_Backspace, {}, "134"},
      {"cifra en medio de tres", [&] { caja->setCursorPosition(1); }, Qt::Key_9, QStringLiteral("9"), "1234"},
      {"selección en medio", [&] { caja->setSelection(1, 2); }, Qt::Key_7, QStringLiteral("7"), "174"},
      {"supr al principio", [&] { caja->setCursorPosition(0); }, Qt::Key_Delete, {}, "234"},
      {"supr sobre una selección", [&] { caja->setSelection(1, 3); }, Qt::Key_Delete, {}, "1"},
  };
  for (const Caso& c : casos) {
    n->CantidadFacturasEmitidas.Poner("1234");
    v.Pintar();
    c.preparar();
    tecla(c.clave, c.texto);
    EXPECT_EQ(caja->text().toStdString(), c.queda) << c.nombre;
    EXPECT_EQ(n->CantidadFacturasEmitidas.Text, c.queda) << c.nombre;
    if (c.queda != "1234") {
      EXPECT_EQ(Ajuste("CantidadFacturasEmitidas"), c.queda) << c.nombre;
      EXPECT_EQ(ElPrograma().MaximoEmitidas, vb::FormatoNumero(vb::Val(c.queda), "0000")) << c.nombre;
      EXPECT_EQ(Auditados().back(),
                "Procesos\\Configuracion: Se cambia Limitar Nº Documentos importados de Velmorix  (Máximo 9999). "
                "Valor Actual: " + c.queda)
          << c.nombre;
    }
  }
  // Tras una tecla el cursor sigue donde la dejó.
  n->CantidadFacturasEmitidas.Poner("1234");
  v.Pintar();
  caja->setSelection(1, 2);
  tecla(Qt::Key_7, QStringLiteral("7"));
  EXPECT_EQ(caja->cursorPosition(), 2);
}

// La caja de la contraseña sólo cuenta un intento cuando el foco pasa a otro control de la
// ventana: cambiar de programa o cerrar la ventana no cuentan.
TEST_F(VentanaConfiguracionQt, LaContrasenaSoloCuentaUnCambioDeFocoDentroDeLaVentana) {
  auto v = std::make_unique<vistaqt::VentanaConfiguracion>(*n);
  v->show();
  QApplication::setActiveWindow(v.get());
  v->Pestanas()->tabBarClicked(1);
  Esperar();
  auto* clave = v->findChild<QLineEdit*>("CONTRASENAVELMORIX");
  ASSERT_NE(clave, nullptr);
  clave->setFocus(Qt::MouseFocusReason);
  Esperar();
  ASSERT_TRUE(clave->hasFocus());
  Teclear(clave, QStringLiteral("mal"));
  // Otro programa toma el foco: no es salir de la caja.
  for (int i = 0; i < 6; ++i) {
    QFocusEvent fuera(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(clave, &fuera);
  }
  Esperar();
  EXPECT_EQ(ElPrograma().IntentosClave, 0);
  // El foco pasa a otro control de la ventana: la contraseña no coincide.
  ui->EsperarCaja(ui::vbOK, "no coincide");
  QWidget* otro = nullptr;
  for (QLineEdit* e : v->findChildren<QLineEdit*>())
    if (e != clave && e->isVisible() && e->isEnabled()) otro = e;
  ASSERT_NE(otro, nullptr);
  otro->setFocus(Qt::TabFocusReason);
  Esperar();
  EXPECT_EQ(ElPrograma().IntentosClave, 1);
  // Cerrar la ventana con la caja en el foco no cuenta.
  clave->setFocus(Qt::MouseFocusReason);
  Esperar();
  Teclear(clave, QStringLiteral("otra"));
  v->close();
  v.reset();
  Esperar();
  EXPECT_EQ(ElPrograma().IntentosClave, 1);
}

// La ventana pinta su indicador de progreso mientras corre una utilidad y lo esconde al acabar.
TEST_F(VentanaConfiguracionQt, ElIndicadorDeProgresoSeVeMientrasCorreUnaUtilidad) {
  hosttable::HostTable::Crear(ElPrograma().CarpetaDatos + "iva0101.vxd", hosttable::TipoTabla::Iva01);
  vistaqt::VentanaConfiguracion v(*n);
  v.show();
  Esperar();
  auto* barra = v.findChild<QProgressBar*>("Auditoria");
  ASSERT_NE(barra, nullptr);
  EXPECT_FALSE(barra->isVisible());
  std::vector<int> vistos;
  QObject::connect(barra, &QProgressBar::valueChanged, [&](int valor) {
    if (barra->isVisible()) vistos.push_back(valor);
  });
  n->Auditoria.Preparar();
  n->Auditoria.Repintar();
  n->Auditoria.Mostrar(40);
  n->Auditoria.Repintar();
  EXPECT_TRUE(barra->isVisible());
  EXPECT_EQ(barra->value(), 40);
  Captura(v, "configuracion-progreso");
  n->Auditoria.Limpiar();
  n->Auditoria.Repintar();
  EXPECT_FALSE(barra->isVisible());
  EXPECT_EQ(vistos, std::vector<int>{40});
}

// Los diálogos de ficheros hablan español aunque falten las traducciones de Qt.
TEST(DialogoFicheros, EnEspanol) {
  prueba::QtSinPantalla::IniciarQt();
  for (auto modo : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    for (auto tipo : {QFileDialog::Directory, QFileDialog::AnyFile}) {
      QFileDialog d(nullptr, QStringLiteral("Prueba"), QDir::tempPath());
      d.setAcceptMode(modo);
      d.setFileMode(tipo);
      ui::EnEspanol(d);
      d.setViewMode(QFileDialog::Detail);
      d.show();
      prueba::QtSinPantalla::Esperar();
      QStringList textos;
      for (QLabel* l : d.findChildren<QLabel*>())
        if (l->isVisible()) textos << l->text();
      for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (b->isVisible()) textos << b->text() << b->toolTip();
      for (QHeaderView* h : d.findChildren<QHeaderView*>())
        for (int c = 0; c < h->count(); ++c)
          if (h->model()) textos << h->model()->headerData(c, Qt::Horizontal).toString();
      for (const char* ingles : {"Look in", "File name", "Files of type", "Save", "Open", "Cancel", "Choose", "Back",
                                 "Parent Directory", "Create New Folder", "Name", "Size", "Date Modified"})
        for (const QString& t : textos)
          EXPECT_FALSE(t.contains(QRegularExpression(QStringLiteral("^&?%1\\b").arg(QString::fromLatin1(ingles)))))
              << t.toStdString();
      EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar")));
      d.hide();
    }
  }
}

}  // namespace
