// La ventana Qt de consultas sobre su núcleo: se abre una sola vez, dibuja el panel y la opción
// elegidos, filtra las teclas de las cajas de fecha, pasa "Buscar" al núcleo y pone el foco que
// éste pide; cerrarla descarga el núcleo. Con VXSII_CAPTURAS=<carpeta> deja capturas al tamaño de
// diseño y al mínimo.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "PruebaQt.h"
#include "VentanaConsultas.h"
#include "VentanaPrincipal.h"

namespace prueba {
namespace {

class VentanaConsultasQt : public PruebaQt {
protected:
  void TearDown() override {
    if (auto* w = vistaqt::VentanaConsultas::Abierta()) w->close();
    Esperar();
    conciliacion::CerrarConsultas();
    conciliacion::AlMostrarConsultas({});
    PruebaQt::TearDown();
  }
  template <class T>
  static T* Hijo(QWidget& w, const char* nombre) {
    T* h = w.findChild<T*>(QString::fromUtf8(nombre));
    EXPECT_NE(h, nullptr) << nombre;
    return h;
  }
  static void Tecla(QWidget* w, int key, const QString& texto) {
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &e);
  }
};

TEST_F(VentanaConsultasQt, DibujaElNucleoYLePasaLosEventos) {
  reloj->Poner(vb::Fecha::Desde(kAnioDemo, 3, 10, 9, 0, 0));
  auto principal = std::make_unique<vistaqt::VentanaPrincipal>(Puertos());
  principal->show();
  Esperar();
  // La orden de consultas, primera opción, dos veces: una sola ventana, sin esperar a que se cierre.
  for (int i = 0; i < 2; ++i) {
    ui->EsperarFormulario([](ui::Formulario&) { return true; }, "Seleccione opción");
    principal->Nucleo().Toolbar1_ButtonClick(133);
  }
  vistaqt::VentanaConsultas* w = vistaqt::VentanaConsultas::Abierta();
  ASSERT_NE(w, nullptr);
  conciliacion::Consultas& n = w->Nucleo();
  EXPECT_EQ(&n, conciliacion::ConsultasAbierta());
  EXPECT_EQ(principal->findChildren<vistaqt::VentanaConsultas*>().size(), 1);
  Esperar();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->windowTitle(), "Consultas");
  EXPECT_EQ(w->size(), QSize(495, 603));
  EXPECT_EQ(Hijo<QLineEdit>(*w, "EMITIDASNIFTITULAR")->text().toStdString(), ElPrograma().NifEmpresa);
  EXPECT_EQ(Hijo<QComboBox>(*w, "EMITIDASPERIODO")->currentText(), "03");
  EXPECT_EQ(Hijo<QComboBox>(*w, "EMITIDASPAISES")->count(), 242);
  EXPECT_EQ(Hijo<QComboBox>(*w, "EMITIDASPAISES")->currentIndex(), -1);
  EXPECT_TRUE(Hijo<QWidget>(*w, "EMITIDAS")->isVisible());
  EXPECT_FALSE(Hijo<QWidget>(*w, "RECIBIDAS")->isVisible());
  Captura(*w, "consultas_emitidas");

  // Selector: el panel de recibidas; opción "Otro": país, tipo e identificador.
  Hijo<QComboBox>(*w, "SELECTORCONSULTA")->activated(1);
  Esperar();
  EXPECT_TRUE(Hijo<QWidget>(*w, "RECIBIDAS")->isVisible());
  EXPECT_FALSE(Hijo<QWidget>(*w, "EMITIDAS")->isVisible());
  Hijo<QRadioButton>(*w, "RECIBIDASTIPO1")->click();
  Esperar();
  EXPECT_EQ(n.recibidas.tipo, 1);
  EXPECT_TRUE(Hijo<QWidget>(*w, "RECIBIDASPAISES")->isVisible());
  EXPECT_FALSE(Hijo<QWidget>(*w, "RECIBIDASNIFEMISOR")->isVisible());
  Captura(*w, "consultas_recibidas_otro");

  // Una letra no entra en una caja de fecha; las cifras pasan por el filtro; el retroceso borra.
  QLineEdit* desde = Hijo<QLineEdit>(*w, "RECIBIDASFECHAPRESENTACIONDESDE");
  Tecla(desde, Qt::Key_A, "a");
  for (const char* c : {"0", "1", "0", "3", "2", "6"}) Tecla(desde, Qt::Key_0, c);
  EXPECT_EQ(desde->text(), "01/03/26");
  EXPECT_EQ(n.recibidas.fechas[conciliacion::kPresentacionDesde].texto, "01/03/26");
  Tecla(desde, Qt::Key_Backspace, "\b");
  EXPECT_EQ(desde->text(), "01/03/2");

  // "Buscar" sin titular: la caja del núcleo y el foco en el titular.
  QLineEdit* titular = Hijo<QLineEdit>(*w, "RECIBIDASNIFTITULAR");
  titular->setText("");
  titular->textEdited("");
  ui->EsperarCaja(ui::vbOK, "NIF Titular");
  Hijo<QPushButton>(*w, "RECIBIDABUSCAR")->click();
  Esperar();
  EXPECT_EQ(QApplication::focusWidget(), titular);

  // Al tamaño más pequeño que admite, todo sigue a la vista.
  w->resize(w->minimumSizeHint());
  Esperar();
  Captura(*w, "consultas_minimo");

  w->close();
  Esperar();
  EXPECT_EQ(conciliacion::ConsultasAbierta(), nullptr);
  EXPECT_EQ(vistaqt::VentanaConsultas::Abierta(), nullptr);
}

}  // namespace
}  // namespace prueba
