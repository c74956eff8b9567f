// Lo común de las pruebas de las ventanas Qt: la aplicación sin pantalla, dejar pasar los eventos
// y las capturas (con VXSII_CAPTURAS=<carpeta> se guardan en PNG para mirarlas).
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>

namespace prueba {

// Crea la aplicación (plataforma "offscreen") si aún no existe; devuelve la nueva o nullptr.
inline QApplication* IniciarQtSinPantalla() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char nombre[] = "pruebas";
  static char* argv[] = {nombre, nullptr};
  return QApplication::instance() ? nullptr : new QApplication(argc, argv);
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
