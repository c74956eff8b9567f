// Base de las pruebas de ventanas Qt sin pantalla (QT_QPA_PLATFORM=offscreen; VXSII_PRUEBAS_QPA=xcb
// las pasa sobre un servidor X, como Xvfb): una QApplication por ejecutable, en español como el
// programa, el bombeo de eventos y las capturas. Con VXSII_CAPTURAS=<carpeta> cada captura queda
// en esa carpeta como PNG.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "SIICollections/mainwindow/VentanaPrueba.h"
#include "UiQt.h"

namespace prueba {

// Lo de Qt sin la base de la ventana principal, para las pruebas que parten de otra base.
struct QtSinPantalla {
  static void IniciarQt() {
    const char* plataforma = std::getenv("VXSII_PRUEBAS_QPA");
    setenv("QT_QPA_PLATFORM", plataforma && *plataforma ? plataforma : "offscreen", 1);
    static int argc = 1;
    static char nombre[] = "pruebas";
    static char* argv[] = {nombre, nullptr};
    if (!QApplication::instance()) {
      new QApplication(argc, argv);
      ui::InstalarTraduccionesQt();
    }
  }
  static void Esperar() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  static void Captura(QWidget& w, const std::string& nombre) { Guardar(w.grab(), nombre); }
  // Toda la pantalla: las ventanas, los diálogos y las ayudas emergentes que haya abiertos.
  static void CapturaPantalla(const std::string& nombre) {
    QApplication::processEvents();
    Guardar(QGuiApplication::primaryScreen()->grabWindow(0), nombre);
  }
  static void Guardar(const QPixmap& px, const std::string& nombre) {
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
