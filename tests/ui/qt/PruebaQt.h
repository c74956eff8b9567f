// Base de las pruebas de ventanas Qt sin pantalla (QT_QPA_PLATFORM=offscreen): una QApplication
// por ejecutable, el bombeo de eventos y las capturas. Con VXSII_CAPTURAS=<carpeta> cada captura
// queda en esa carpeta como PNG.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "SIICollections/mainwindow/VentanaPrueba.h"

namespace prueba {

// Lo de Qt sin la base de la ventana principal, para las pruebas que parten de otra base.
struct QtSinPantalla {
  static void IniciarQt() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char nombre[] = "pruebas";
    static char* argv[] = {nombre, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
  static void Esperar() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  static void Captura(QWidget& w, const std::string& nombre) {
    const QPixmap px = w.grab();
    EXPECT_FALSE(px.isNull());
    if (const char* carpeta = std::getenv("VXSII_CAPTURAS")) {
      QDir().mkpath(carpeta);
      px.save(QString::fromUtf8(carpeta) + "/" + QString::fromStdString(nombre) + ".png");
    }
  }
};

class PruebaQt : public PruebaVentana, protected QtSinPantalla {
protected:
  static void SetUpTestSuite() { IniciarQt(); }
};

}  // namespace prueba
