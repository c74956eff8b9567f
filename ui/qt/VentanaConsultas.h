// Ventana de consultas a la Agencia en Qt: dibuja el núcleo (conciliacion::Consultas) y le pasa los
// eventos; no modal y una sola por ejecución. Cerrarla descarga el núcleo.
#pragma once
#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "reconciliation/ConsultasAgencia.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vistaqt {

class VentanaConsultas : public QWidget {
  Q_OBJECT
public:
  explicit VentanaConsultas(conciliacion::Consultas& nucleo, QWidget* padre = nullptr);
  ~VentanaConsultas() override;
  conciliacion::Consultas& Nucleo() { return n_; }
  // Vuelve a pintar todo desde el núcleo.
  void Pintar();

  // Hace que la orden de consultas muestre esta ventana (la crea o la trae delante).
  static void Instalar(QWidget* padre);
  static VentanaConsultas* Abierta();

protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  // Los controles de un panel.
  struct Panel {
    conciliacion::PanelConsulta* nucleo = nullptr;
    QFrame* marco = nullptr;
    QLineEdit *nifTitular = nullptr, *nif = nullptr, *nombre = nullptr, *identificador = nullptr, *serie = nullptr;
    QComboBox *ejercicio = nullptr, *periodo = nullptr, *paises = nullptr, *tipos = nullptr, *modificada = nullptr,
              *cuadre = nullptr;
    QButtonGroup* tipo = nullptr;
    std::array<QLineEdit*, conciliacion::kCajasFecha> fechas{};
    QWidget *filaNif = nullptr, *filaPais = nullptr, *filaTipo = nullptr, *filaId = nullptr;
  };
  // Cada caja y cada lista de un panel con su valor en el núcleo.
  static std::vector<std::pair<QLineEdit*, std::string*>> Textos(Panel& p);
  static std::vector<std::pair<QComboBox*, ventana::Lista*>> Listas(Panel& p);
  QFrame* CrearPanel(Panel& p);
  void Evento(const std::function<void()>& f);  // pasa un evento al núcleo y repinta
  void PintarPanel(Panel& p);

  conciliacion::Consultas& n_;
  QComboBox* selector_ = nullptr;
  std::array<Panel, 2> paneles_;
  bool pintando_ = false;
};

}  // namespace vistaqt
