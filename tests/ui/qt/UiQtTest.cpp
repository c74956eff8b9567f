// El puerto Qt: la ventana en español sea cual sea el idioma del sistema (calendario, nombres de
// meses, textos propios de Qt) y el diálogo de la petición de soporte (lo que enseña, copiar y
// enviar). Con VXSII_CAPTURAS deja la captura del diálogo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "PruebaQt.h"
#include "UiQt.h"

namespace prueba {
namespace {

class UiQtTest : public ::testing::Test, protected QtSinPantalla {
protected:
  static void SetUpTestSuite() { IniciarQt(); }
  // Corre f con el primer diálogo modal que se abra y luego lo cierra con "cerrar".
  static void ConElDialogo(const std::function<void(QDialog&)>& f) {
    QTimer::singleShot(0, [f] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      f(*d);
    });
  }
};

// Con el idioma del sistema en inglés la ventana sigue en español: meses, semana que empieza en
// lunes y los textos propios de Qt (qt6-translations-l10n, que instala scripts/install-deps.sh).
TEST_F(UiQtTest, LaVentanaHablaEspanolSeaCualSeaElIdiomaDelSistema) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  ASSERT_TRUE(ui::InstalarTraduccionesQt());
  EXPECT_EQ(QLocale().monthName(12), QStringLiteral("diciembre"));
  EXPECT_EQ(QLocale().firstDayOfWeek(), Qt::Monday);
  QCalendarWidget calendario;
  EXPECT_EQ(calendario.locale().language(), QLocale::Spanish);
  EXPECT_EQ(calendario.firstDayOfWeek(), Qt::Monday);
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Directories"), QStringLiteral("Directorios"));
  // El selector de fecha del programa, como lo ve el usuario.
  ui::UiQt puerto;
  QString mes;
  ConElDialogo([&mes](QDialog& d) {
    auto* c = d.findChild<QCalendarWidget*>();
    ASSERT_NE(c, nullptr);
    mes = c->locale().monthName(c->monthShown());
    Captura(d, "selector-fecha");
    d.reject();
  });
  EXPECT_EQ(puerto.PickDate("15/12/26"), "");
  EXPECT_EQ(mes, QStringLiteral("diciembre"));
  // El selector de carpeta, con sus textos de Qt ("Equipo", "Carpeta") en español.
  QStringList textos;
  ConElDialogo([&textos](QDialog& d) {
    d.resize(760, 460);
    for (QLabel* l : d.findChildren<QLabel*>()) textos << l->text();
    Captura(d, "selector-carpeta");
    d.reject();
  });
  EXPECT_EQ(puerto.PickFolder("Carpeta de las copias"), "");
  EXPECT_FALSE(textos.contains(QStringLiteral("Directory:"))) << textos.join("|").toStdString();
}

TEST_F(UiQtTest, ElDialogoDeSoporteEnsenaLaPeticionCopiaYEnvia) {
  ui::UiQt puerto;
  ui::PeticionSoporte p;
  p.titulo = "Petición de soporte";
  p.codigo = "AS";
  p.producto = "VelmorixSII";
  p.version = "1.4.0";
  p.empresa = "Distribuciones Demo SL (NIF B12345674)";
  p.destinatario = "soporte@velmorix.es";
  ConElDialogo([](QDialog& d) {
    QStringList rotulos;
    for (QLabel* l : d.findChildren<QLabel*>()) rotulos << l->text();
    for (const char* t : {"AS", "VelmorixSII 1.4.0", "Distribuciones Demo SL (NIF B12345674)", "soporte@velmorix.es"})
      EXPECT_TRUE(rotulos.contains(QString::fromUtf8(t))) << t << " en " << rotulos.join("|").toStdString();
    d.findChild<QPlainTextEdit*>(QStringLiteral("TextoPeticion"))->setPlainText(QStringLiteral("No envía\nlas recibidas"));
    d.findChild<QPushButton*>(QStringLiteral("Copiar"))->click();
    EXPECT_TRUE(d.isVisible());  // copiar no cierra
    Captura(d, "peticion-soporte");
    d.findChild<QPushButton*>(QStringLiteral("Enviar"))->click();
  });
  EXPECT_EQ(puerto.MostrarPeticionSoporte(p), ui::AccionSoporte::Enviar);
  EXPECT_EQ(p.texto, "No envía\r\nlas recibidas");
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
            "Petición AS\nProducto: VelmorixSII 1.4.0\nEmpresa: Distribuciones Demo SL (NIF B12345674)\n\nNo envía\nlas "
            "recibidas");

  ConElDialogo([](QDialog& d) { d.reject(); });
  EXPECT_EQ(puerto.MostrarPeticionSoporte(p), ui::AccionSoporte::Cancelar);
  EXPECT_EQ(p.texto, "No envía\r\nlas recibidas");  // lo escrito se queda
}

}  // namespace
}  // namespace prueba
