// La ventana Qt de la configuración sobre su núcleo: cada panel pintado (capturas al tamaño de
// diseño y al mínimo con VXSII_CAPTURAS=<carpeta>), cada control alcanzable con las barras del
// panel, y lo que el usuario cambia en los controles llega al núcleo y se guarda.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QKeyEvent>
#include <cstdlib>

#include "PruebaQt.h"
#include "SIICollections/config/PruebaConfig.h"
#include "VentanaConfiguracion.h"

namespace {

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

}  // namespace
