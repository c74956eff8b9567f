// Ventana modal de la declaración responsable VeriFactu: los rótulos del núcleo, la firma y el
// botón "Imprimir", que escribe el PDF y lo abre.
#pragma once
#include <QDialog>

#include "mainwindow/DeclaracionVeriFactu.h"

namespace vistaqt {

class VentanaDeclaracion : public QDialog {
  Q_OBJECT
public:
  explicit VentanaDeclaracion(QWidget* padre = nullptr);
  ventana::DeclaracionVeriFactu& Nucleo() { return nucleo_; }

private:
  ventana::DeclaracionVeriFactu nucleo_;
};

}  // namespace vistaqt
