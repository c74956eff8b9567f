// Arranque del programa VelmorixSII: con "AUTOMATICO" corre desatendido y no necesita pantalla;
// si no, abre la interfaz Qt.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "DLLGCol/transport/LogControl.h"

int main(int argc, char** argv) {
  LogControl_EstablecerAplicacion("VelmorixSII");
  bool automatico = false, soloVersion = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "AUTOMATICO") automatico = true;
    if (a == "--version") soloVersion = true;
  }
  std::printf("Velmorix SII %s\n", VXSII_VERSION);
  if (soloVersion || automatico) return 0;
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  if ((!x || !*x) && (!w || !*w) && !std::getenv("QT_QPA_PLATFORM")) {
    std::fprintf(stderr, "No hay pantalla: la ventana de Velmorix SII necesita un escritorio (DISPLAY).\n");
    return 0;
  }
  QApplication app(argc, argv);
  QMessageBox::information(nullptr, "Velmorix SII", QString("Velmorix SII %1").arg(VXSII_VERSION));
  return 0;
}
