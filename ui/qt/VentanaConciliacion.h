// Ventana modal de conciliación en Qt: pinta el núcleo (conciliacion::CambiosFra) y le pasa los
// eventos (listas, cajas, barras, casillas, teclas y botones); no guarda ninguna regla propia.
#pragma once
#include <QDialog>
#include <array>

#include "reconciliation/CambiosFra.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidget;

namespace vistaqt {

class VentanaConciliacion : public QDialog {
  Q_OBJECT
public:
  // La ventana del núcleo ya cargada; vive mientras ésta.
  VentanaConciliacion(conciliacion::CambiosFra& nucleo, QWidget* padre = nullptr);
  ~VentanaConciliacion() override;

  conciliacion::CambiosFra& Nucleo() { return n_; }
  QTreeWidget* Lista(int i) const { return listas_[static_cast<size_t>(i)]; }
  // Vuelve a pintar todo desde el núcleo.
  void Pintar();

protected:
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void Evento(const std::function<void()>& f);  // pasa un evento al núcleo y repinta
  void PintarLista(int i);
  void Anchos();

  conciliacion::CambiosFra& n_;
  std::array<QComboBox*, 4> combos_{};
  std::array<QLineEdit*, 3> cajas_{};
  std::array<QTreeWidget*, 2> listas_{};
  QLabel* conciliando_ = nullptr;
  QProgressBar* progreso_ = nullptr;
  bool pintando_ = false;
};

}  // namespace vistaqt
