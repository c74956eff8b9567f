// La ventana principal en Qt: pinta el estado del núcleo (ventana::FrmSII) y le pasa los eventos.
// Cada control va en la caja que le da la disposición del núcleo (1 twip = 1/15 px a 96 ppp);
// no guarda ninguna regla propia.
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <functional>
#include <memory>
#include <optional>

#include "mainwindow/FrmSII.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTableView;
class QToolBar;
class QToolButton;
class QFrame;

namespace vistaqt {

class ModeloRejilla;

constexpr double kTwipsPorPixel = 15.0;

// Bloqueo numérico del servidor X sobre el que corre la aplicación (su indicador "Num Lock"); sin
// servidor X (otra plataforma de Qt, sin pantalla) no se sabe.
std::optional<bool> BloqueoNumericoServidorX();

class VentanaPrincipal : public QMainWindow {
  Q_OBJECT
public:
  // Crea la ventana con su tamaño de diseño y corre la carga del núcleo.
  explicit VentanaPrincipal(ventana::PuertosFrmSII puertos, const std::string& lineaOrdenes = {});
  ~VentanaPrincipal() override;

  ventana::FrmSII& Nucleo() { return *nucleo_; }
  QTableView* Rejilla() const { return rejilla_; }
  ModeloRejilla* Modelo() const { return modelo_; }
  QTabBar* Pestanas() const { return pestanas_; }
  QToolBar* Barra() const { return barra_; }
  // Vuelve a pintar todo desde el núcleo.
  void Pintar();
  // Abre la declaración VeriFactu (modal) y, al cerrarse, vuelve a activar la ventana.
  void MostrarDeclaracion();

protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  bool FiltrarEvento(QObject* objeto, QEvent* evento);
  void mousePressEvent(QMouseEvent* e) override;

private:
  QWidget* Control(const std::string& clave) const;
  void Colocar();
  void PintarBarra();
  void PintarLista(QComboBox* c, const ventana::Lista& l);
  // Pasa un evento al núcleo y repinta. Antes, el núcleo lee lo que la ventana enseña (filas
  // elegidas, fechas); ningún error sale de aquí (lo atiende el núcleo y la ventana sigue).
  void Evento(const std::function<void()>& f, const char* que = "Evento");
  // La selección de la rejilla que se ve pasa al núcleo (el único sitio del que la leen las órdenes).
  void LeerSeleccion();
  // Las fechas tal como están escritas en las cajas pasan al núcleo.
  void LeerFechas();
  void SoloElegir(QComboBox* c);                // lista que sólo cambia eligiendo
  void PintarReloj();                           // fecha, hora y bloqueo numérico

  std::unique_ptr<ventana::FrmSII> nucleo_;
  QWidget* centro_ = nullptr;
  std::map<std::string, QWidget*> controles_;
  QTabBar* pestanas_ = nullptr;
  QToolBar* barra_ = nullptr;
  QComboBox* comboCertificado_ = nullptr;
  QComboBox* comboMes_ = nullptr;
  QTableView* rejilla_ = nullptr;
  ModeloRejilla* modelo_ = nullptr;
  QMenu* menu_ = nullptr;
  std::array<QLabel*, 5> paneles_{};
  std::string botonesPintados_;
  std::string consejosPintados_;
  // Anchos que el usuario dio a las columnas (por número de columnas de la rejilla y columna, en
  // píxeles): siguen mientras la ventana esté abierta, los repinte quien los repinte.
  std::map<std::pair<int, int>, int> anchosUsuario_;
  bool activada_ = false;
  bool pintando_ = false;
};

}  // namespace vistaqt
