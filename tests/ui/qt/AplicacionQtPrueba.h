// Lo común de las pruebas de ventanas Qt sin pantalla: la aplicación en la plataforma "offscreen",
// dejar correr sus eventos y guardar capturas en VXSII_CAPTURAS=<carpeta> si se pide.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace prueba {

inline void IniciarQtSinPantalla() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char nombre[] = "pruebas";
  static char* argv[] = {nombre, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

inline void EsperarQt() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

inline void CapturaQt(QWidget& w, const char* nombre) {
  const QPixmap px = w.grab();
  EXPECT_FALSE(px.isNull());
  if (const char* carpeta = std::getenv("VXSII_CAPTURAS")) {
    QDir().mkpath(carpeta);
    px.save(QString::fromUtf8(carpeta) + "/" + nombre + ".png");
  }
}

}  // namespace prueba
