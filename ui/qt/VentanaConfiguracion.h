// Ventana Qt de la configuración: pinta el núcleo config::FrmConfig (cabecera, cuatro pestañas y
// sus paneles) y le pasa lo que hace el usuario; no guarda ni decide nada. Cada panel va en un
// área con barras, así que todo control se alcanza también al tamaño más pequeño.
#pragma once
#include <QDialog>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "config/FrmConfig.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTabBar;
class QTableWidget;
class QWidget;

namespace vistaqt {

class VentanaConfiguracion : public QDialog {
public:
  explicit VentanaConfiguracion(config::FrmConfig& nucleo, QWidget* padre = nullptr);
  ~VentanaConfiguracion() override;
  // Vuelve a poner en los controles el estado del núcleo.
  void Pintar();
  QTabBar* Pestanas() const { return pestanas_; }

protected:
  void showEvent(QShowEvent* e) override;

private:
  // Corre un evento del núcleo y vuelve a pintar (los cambios que hace Pintar no cuentan).
  void Evento(const std::function<void()>& f);
  QWidget* Casilla(config::Casilla& c, QWidget* padre, const std::function<void()>& alCambiar = {});
  QLineEdit* Caja(config::CajaTexto& c, QWidget* padre);
  // Una caja de límite: su texto y su cursor salen del núcleo; lo que cambia sin tecla, al núcleo.
  void CajaDeLimite(QLineEdit* w, config::CajaTexto& c, std::function<void(const std::string&, long)> editada);
  QComboBox* Lista(config::Desplegable& d, QWidget* padre, bool editable);
  QWidget* PanelGeneral();
  QWidget* PanelAutomatica();
  QWidget* PanelTipos();
  QWidget* PanelTrazabilidad();

  config::FrmConfig& n_;
  bool pintando_ = false;
  QTabBar* pestanas_ = nullptr;
  QStackedWidget* paneles_ = nullptr;
  QLabel* cuentas_ = nullptr;
  std::vector<std::function<void()>> pintores_;  // uno por control: núcleo -> control
};

// Pone la vista de la ventana de configuración para la orden de configuración.
void InstalarVentanaConfiguracion(QWidget* padre);

}  // namespace vistaqt
