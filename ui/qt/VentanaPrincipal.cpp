// La ventana principal en Qt (ver VentanaPrincipal.h).
#include "VentanaPrincipal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <cmath>

#include "ModeloRejilla.h"
#include "VentanaConciliacion.h"
#include "VentanaConsultas.h"
#include "VentanaDeclaracion.h"
#include "mainwindow/MenuContextual.h"
#include "ui/Teclado.h"

namespace vistaqt {

using ventana::Caja;
using ventana::Clave;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
// Rounds to the nearest pixel rather than truncating, so layout boxes converted from twips do not
// drift one pixel short.
int Px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPorPixel)); }

// Rótulos de los botones laterales y del menú lateral.
const std::map<int, QString> kRotulosBotones = {{0, "Importar"},
                                                {1, "Generar"},
                                                {2, "Buscar"},
                                                {3, "Borrar"},
                                                {4, "Cambiar estado"},
                                                {7, "Periodo"},
                                                {8, "Opciones de consulta\nen Hacienda"},
                                                {9, "Consultar plazo"}};
// Indexed by the side-menu control index; 14 and 15 are section headings, built as labels instead
// of buttons.
const char* const kRotulosMenuLateral[16] = {"Pendientes",        "Correcto",      "Incorrecto",
                                             "Aceptado con Errores", "Anulado",    "Todas",
                                             "Información AEAT",  "Soporte técnico", "Asistencia remota",
                                             "Control de calidad", "Ayuda",        "Actualizar",
                                             "Configuración",     "Web de Velmorix", "HERRAMIENTAS",
                                             "UTILIDADES"};

// Iconos dibujados por el programa: un cuadrado redondeado del color del grupo de la orden con
// una o dos letras; el tema del escritorio, si lo tiene, va primero.
QIcon Icono(int orden) {
  struct Dibujo {
    const char* tema;
    const char* letras;
    QColor color;
  };
  static const std::map<int, Dibujo> dibujos = {
      {19, {"document-import", "Im", QColor(46, 125, 50)}},    {48, {"mail-send", "En", QColor(21, 101, 192)}},
      {12, {"preferences-system", "Cf", QColor(96, 96, 96)}},  {133, {"system-search", "Co", QColor(0, 121, 107)}},
      {76, {"x-office-calendar", "Pl", QColor(121, 85, 72)}},  {22, {"edit-find", "Bu", QColor(2, 119, 189)}},
      {65, {"help-contents", "So", QColor(142, 36, 170)}},     {79, {"network-workgroup", "As", QColor(142, 36, 170)}},
      {94, {"emblem-default", "Ca", QColor(142, 36, 170)}},    {112, {"applications-internet", "AT", QColor(198, 40, 40)}},
      {113, {"help-browser", "?", QColor(142, 36, 170)}},      {92, {"system-software-update", "Ac", QColor(239, 108, 0)}},
      {23, {"document-edit", "Ed", QColor(21, 101, 192)}},     {78, {"edit-delete", "Bo", QColor(198, 40, 40)}},
      {13, {"view-refresh", "Es", QColor(239, 108, 0)}},       {82, {"go-previous", "<", QColor(69, 90, 100)}},
      {84, {"go-next", ">", QColor(69, 90, 100)}}};
  // An order id with no entry gets an empty icon.
  auto it = dibujos.find(orden);
  if (it == dibujos.end()) return {};
  // A desktop theme icon wins; the drawn square is only the fallback.
  const QIcon tema = QIcon::fromTheme(it->second.tema);
  if (!tema.isNull()) return tema;
  QPixmap px(48, 48);
  px.fill(Qt::transparent);
  QPainter p(&px);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(it->second.color);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(3, 3, 42, 42), 9, 9);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setBold(true);
  // Two letters use 19-pixel type and one letter 24 so either fits the 42-pixel square.
  f.setPixelSize(std::strlen(it->second.letras) > 1 ? 19 : 24);
  p.setFont(f);
  p.drawText(QRectF(3, 3, 42, 42), Qt::AlignCenter, QString::fromUtf8(it->second.letras));
  return QIcon(px);
}

// The normal and highlighted side buttons; a control named ImageBtnON gets the highlighted style.
const char* kEstiloBoton =
    "QPushButton{border:1px solid #9fb3c8;border-radius:4px;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
    "stop:0 #fdfefe,stop:1 #dfe8f1);color:#1d3557;font-weight:bold;padding:2px 8px;}";
const char* kEstiloBotonResaltado =
    "QPushButton{border:1px solid #e39b2d;border-radius:4px;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
    "stop:0 #fff6e5,stop:1 #ffd79a);color:#7a4100;font-weight:bold;padding:2px 8px;}";
// Side-menu items, with a dimmed colour for disabled ones; the highlighted style marks the current
// item.
const char* kEstiloMenu =
    "QPushButton{border:none;border-bottom:1px solid #2b4a6b;background:#1f3b5a;color:#e8eef5;text-align:left;"
    "padding-left:14px;font-size:10pt;}QPushButton:disabled{color:#7f93a8;}";
const char* kEstiloMenuResaltado =
    "QPushButton{border:none;border-left:5px solid #f4a300;background:#eef4fa;color:#1f3b5a;text-align:left;"
    "padding-left:10px;font-size:10pt;font-weight:bold;}";
const char* kEstiloSeccion =
    "QLabel{background:#14283d;color:#f4a300;font-weight:bold;padding-left:10px;letter-spacing:1px;}";

// Caja del indicador de progreso: pinta el medidor del núcleo (barra y porcentaje).
class CajaProgreso : public QFrame {
public:
  // Holds a reference to the core's meter; the destructor clears alRepintar and deletes the
  // controls before the core goes.
  CajaProgreso(const MedidorProgreso& m, QWidget* padre) : QFrame(padre), m_(m) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0xE9, 0xEF, 0xF5));
    p.setPen(QColor(0xC9, 0xD6, 0xE3));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    // An empty meter draws only the background and border.
    if (m_.vacio) return;
    auto color = [](int32_t bgr) { return ModeloRejilla::Color(static_cast<uint32_t>(bgr)); };
    // The bar width comes from the meter for the inner width (width minus the border), clamped at
    // 0; colours are stored as BGR integers and converted by ModeloRejilla::Color.
    p.fillRect(QRectF(1, 1, std::max(0.0, m_.AnchoBarra(width() - 2)), height() - 2), color(m_.colorBarra));
    p.setPen(color(m_.colorTexto));
    p.drawText(rect(), Qt::AlignCenter, QString::fromStdString(m_.texto));
  }

private:
  const MedidorProgreso& m_;
};

// Texto de una caja de fecha como se ve: con la máscara, una caja vacía da sólo las barras.
std::string TextoFecha(const QLineEdit* e) {
  // With the "99/99/99" mask a blank box reads as "//"; any digit means real content, so "//"
  // gives an empty string and "01/02/" is passed as is.
  const QString t = e->text();
  for (const QChar c : t)
    if (c.isDigit()) return t.toStdString();
  return {};
}

}  // namespace

// Ports are completed before the core takes them by move, the conciliation and consultas hooks are
// installed before the core exists, the controls are built from ControlesVentana, and only then do
// sizes, Form_Load, the clock and the first Pintar run.
VentanaPrincipal::VentanaPrincipal(ventana::PuertosFrmSII puertos, const std::string& lineaOrdenes) {
  setWindowTitle(QStringLiteral("Velmorix SII"));
  // Quitting is posted to the event loop, so it happens after the current handler returns.
  if (!puertos.terminar) puertos.terminar = [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); };
  // El bloqueo numérico del servidor X sobre el que corre la ventana; sin él, los LED del teclado.
  if (!puertos.bloqueoNumerico) puertos.bloqueoNumerico = [] { return ui::BloqueoNumerico(BloqueoNumericoServidorX); };
  puertos.mostrarDeclaracion = [this] { MostrarDeclaracion(); };
  // La conciliación, modal sobre esta ventana; al cerrarse, ésta se activa otra vez.
  conciliacion::InstalarVentanaConciliacion([this](conciliacion::CambiosFra& c) {
    {
      // The dialog lives in its own scope, so it is destroyed before the core is reactivated and
      // the window repainted.
      VentanaConciliacion d(c, this);
      d.exec();
    }
    nucleo_->Form_Activate();
    Pintar();
  });
  VentanaConsultas::Instalar(this);
  nucleo_ = std::make_unique<ventana::FrmSII>(std::move(puertos));
  ventana::FrmSII& n = *nucleo_;

  centro_ = new QWidget(this);
  centro_->setObjectName(QStringLiteral("centro"));
  centro_->setAutoFillBackground(true);
  QPalette fondo = centro_->palette();
  fondo.setColor(QPalette::Window, QColor(0xF3, 0xF6, 0xF9));
  centro_->setPalette(fondo);
  // Resize, clicks and mouse moves on the central area reach FiltrarEvento through this filter.
  centro_->installEventFilter(this);
  centro_->setMouseTracking(true);
  setCentralWidget(centro_);

  // Panel 0 stretches on the left of the status bar; panels 1 to 4 are permanent on the right.
  for (int i = 0; i < 5; ++i) {
    paneles_[static_cast<size_t>(i)] = new QLabel;
    paneles_[static_cast<size_t>(i)]->setAlignment(i == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
    if (i == 0) statusBar()->addWidget(paneles_[0], 1);
    else statusBar()->addPermanentWidget(paneles_[static_cast<size_t>(i)]);
  }

  // Wraps a core call into a slot that does nothing while painting; handlers with arguments build
  // the wrapper and call it at once with ().
  auto evento = [this](std::function<void()> f) {
    return [this, f = std::move(f)] {
      if (!pintando_) Evento(f);
    };
  };

  for (const ventana::ControlVentana& c : ventana::ControlesVentana()) {
    // Only controls of class Normal are built; Control() returns null for the others.
    if (c.clase != ventana::ClaseControl::Normal) continue;
    const std::string clave = c.ClaveControl();
    const int i = c.indice;
    QWidget* w = nullptr;
    if (c.nombre == "SSTab1") {
      pestanas_ = new QTabBar(centro_);
      for (const char* t : ventana::kPestanas) pestanas_->addTab(QString::fromUtf8(t));
      pestanas_->setExpanding(false);
      pestanas_->setDrawBase(false);
      pestanas_->setUsesScrollButtons(false);
      pestanas_->setStyleSheet(QStringLiteral(
          "QTabBar::tab{padding:4px 8px;margin-right:1px;border:1px solid #b8c7d6;border-bottom:none;"
          "border-top-left-radius:4px;border-top-right-radius:4px;background:#e4ebf2;color:#1d3557;}"
          "QTabBar::tab:selected{background:white;font-weight:bold;}"));
      // setCurrentIndex in Pintar also emits currentChanged; the pintando_ check inside the
      // wrapper drops it.
      connect(pestanas_, &QTabBar::currentChanged, this, [this, evento](int t) { evento([this, t] { nucleo_->SeleccionarPestana(t); })(); });
      w = pestanas_;
    } else if (c.nombre == "Toolbar1") {
      barra_ = new QToolBar(centro_);
      barra_->setIconSize(QSize(24, 24));
      barra_->setStyleSheet(QStringLiteral("QToolBar{background:transparent;border:none;spacing:2px;}"));
      w = barra_;
    } else if (c.nombre == "Toolbarmov" || c.nombre == "TbUtilidades") {
      auto* t = new QToolBar(centro_);
      t->setIconSize(QSize(22, 22));
      t->setStyleSheet(QStringLiteral("QToolBar{background:transparent;border:none;}"));
      if (c.nombre == "Toolbarmov") {
        t->addAction(Icono(82), QStringLiteral("Anteriores"), this, evento([this] { nucleo_->Toolbarmov_ButtonClick(82); }));
        t->addAction(Icono(84), QStringLiteral("Siguientes"), this, evento([this] { nucleo_->Toolbarmov_ButtonClick(84); }));
      } else {
        QAction* a = t->addAction(Icono(13), QStringLiteral("Revisar"), this,
                                  evento([this] { nucleo_->TbUtilidades_ButtonClick(13); }));
        a->setToolTip(QStringLiteral("Revisa las facturas incorrectas de este año que tengan fecha del año anterior en "
                                     "la empresa del año anterior"));
      }
      w = t;
    } else if (c.nombre == "LbCab") {
      auto* l = new QLabel(centro_);
      l->setStyleSheet(QStringLiteral("color:#1d3557;font-weight:bold;"));
      w = l;
    } else if (c.nombre == "Libroregistro" || c.nombre == "Cbcertificados" || c.nombre == "cbcomunicacion" ||
               c.nombre == "SoloUnRegimen" || c.nombre == "Cbmeses") {
      auto* cb = new QComboBox(centro_);
      cb->setObjectName(Q(c.nombre));
      SoloElegir(cb);
      // The combo is tied to the core list of the same name; Libroregistro, Cbcertificados,
      // SoloUnRegimen and Cbmeses also call a click handler after the choice, while cbcomunicacion
      // only has its choice recorded.
      ventana::Lista* lista = c.nombre == "Libroregistro"    ? &n.Libroregistro
                              : c.nombre == "Cbcertificados" ? &n.Cbcertificados
                              : c.nombre == "cbcomunicacion" ? &n.cbcomunicacion
                              : c.nombre == "SoloUnRegimen"  ? &n.SoloUnRegimen
                                                             : &n.Cbmeses;
      const std::string nombre = c.nombre;
      connect(cb, QOverload<int>::of(&QComboBox::activated), this, [this, lista, nombre, evento](int k) {
        evento([this, lista, nombre, k] {
          lista->Elegir(k);
          if (nombre == "Libroregistro") nucleo_->Libroregistro_Click();
          else if (nombre == "Cbcertificados") nucleo_->Cbcertificados_Click();
          else if (nombre == "SoloUnRegimen") nucleo_->SoloUnRegimen_Click();
          else if (nombre == "Cbmeses") nucleo_->Cbmeses_Click();
        })();
      });
      w = cb;
    } else if (c.nombre == "Text1") {
      auto* e = new QLineEdit(centro_);
      e->setObjectName(QStringLiteral("Text1_%1").arg(i));
      // The mask makes an empty box read as "//"; TextoFecha turns that back into an empty string.
      e->setInputMask(QStringLiteral("99/99/99"));
      e->setAlignment(Qt::AlignCenter);
      e->installEventFilter(this);
      // Lo escrito pasa al núcleo al salir de la caja y, además, antes de cada evento (Evento).
      connect(e, &QLineEdit::editingFinished, this, [evento] { evento([] {})(); });
      w = e;
    } else if (c.nombre == "Command1") {
      auto* b = new QToolButton(centro_);
      b->setText(QStringLiteral("…"));
      b->setToolTip(QStringLiteral("Elegir fecha"));
      connect(b, &QToolButton::clicked, this, evento([this, i] { nucleo_->Command1_Click(i); }));
      w = b;
    } else if (c.nombre == "ImageOff" || c.nombre == "ImageOn") {
      const bool on = c.nombre == "ImageOn";
      // Indices 14 and 15 are heading labels; the others are buttons, and only the non-highlighted
      // ones are connected to a click handler.
      if (i >= 14) {
        auto* l = new QLabel(QString::fromUtf8(kRotulosMenuLateral[i]), centro_);
        l->setStyleSheet(QString::fromLatin1(kEstiloSeccion));
        l->installEventFilter(this);
        w = l;
      } else {
        auto* b = new QPushButton(QString::fromUtf8(kRotulosMenuLateral[i]), centro_);
        b->setStyleSheet(QString::fromLatin1(on ? kEstiloMenuResaltado : kEstiloMenu));
        b->setCursor(Qt::PointingHandCursor);
        b->installEventFilter(this);
        if (!on) connect(b, &QPushButton::clicked, this, evento([this, i] { nucleo_->ImageOff_Click(i); }));
        w = b;
      }
    } else if (c.nombre == "ImageBtn" || c.nombre == "ImageBtnON") {
      // Side button 10 is a frame, not a button; its click is caught on mouse release in
      // FiltrarEvento.
      if (i == 10) {
        auto* f = new QFrame(centro_);
        f->setObjectName(Q(clave));
        f->setCursor(Qt::PointingHandCursor);
        f->setToolTip(QStringLiteral("Conciliar Libro Impuestos y la Agencia Tributaria"));
        f->setStyleSheet(QStringLiteral("QFrame{background:#e4ebf2;border-top:1px solid #c9d6e3;border-bottom:1px solid #c9d6e3;}"));
        f->installEventFilter(this);
        w = f;
      } else {
        // at() throws for an index with no label, so only indices in kRotulosBotones may reach
        // this branch.
        auto* b = new QPushButton(kRotulosBotones.at(i), centro_);
        b->setObjectName(Q(clave));
        b->setStyleSheet(QString::fromLatin1(c.nombre == "ImageBtnON" ? kEstiloBotonResaltado : kEstiloBoton));
        // Maps a side-button index to the order id whose icon it shows; 7 and 10 get none.
        static const std::map<int, int> ordenes = {{0, 19}, {1, 48}, {2, 22}, {3, 78}, {4, 13}, {8, 133}, {9, 76}};
        if (ordenes.count(i)) {
          b->setIcon(Icono(ordenes.at(i)));
          b->setIconSize(QSize(26, 26));
        }
        // Button 7 has its own text removed and a child label placed at (8, 3), so its title sits
        // in the top-left corner.
        if (i == 7) {
          b->setStyleSheet(QString::fromLatin1(kEstiloBoton) + "QPushButton{text-align:left;padding-top:0px;}");
          b->setText(QString());
          auto* rotulo = new QLabel(QStringLiteral("Periodo"), b);
          rotulo->setStyleSheet(QStringLiteral("color:#1d3557;font-weight:bold;background:transparent;"));
          rotulo->move(8, 3);
        } else {
          b->setCursor(Qt::PointingHandCursor);
        }
        // También "Periodo" (7): su clic llama al despachador sin orden.
        connect(b, &QPushButton::clicked, this, evento([this, i] { nucleo_->ImageBtn_Click(i); }));
        b->installEventFilter(this);
        w = b;
      }
    } else if (c.nombre == "FX1") {
      rejilla_ = new QTableView(centro_);
      rejilla_->setObjectName(QStringLiteral("FX1"));
      // The model reads the core's FX1 directly and is deleted by hand in the destructor, before
      // the core.
      modelo_ = new ModeloRejilla(n.FX1, this);
      rejilla_->setModel(modelo_);
      // Un texto que no cabe se corta por el medio en su única línea (partido en dos, "N 2026-000002"
      // se quedaba en "N …") y se ve entero al pasar el puntero; los anchos son los de diseño.
      rejilla_->setItemDelegate(new DelegadoRejilla(rejilla_));
      rejilla_->setWordWrap(false);
      rejilla_->setTextElideMode(Qt::ElideMiddle);
      // Whole rows are selected, in one contiguous block, and cells never enter edit mode.
      rejilla_->setSelectionBehavior(QAbstractItemView::SelectRows);
      rejilla_->setSelectionMode(QAbstractItemView::ContiguousSelection);
      rejilla_->setEditTriggers(QAbstractItemView::NoEditTriggers);
      rejilla_->verticalHeader()->setVisible(false);
      rejilla_->verticalHeader()->setDefaultSectionSize(24);
      rejilla_->horizontalHeader()->setHighlightSections(false);
      rejilla_->setAlternatingRowColors(false);
      rejilla_->setContextMenuPolicy(Qt::CustomContextMenu);
      rejilla_->setMouseTracking(true);
      // Filters on the viewport (mouse moves and the right button), the header (mouse moves) and
      // the table itself (keys).
      rejilla_->viewport()->installEventFilter(this);
      rejilla_->horizontalHeader()->installEventFilter(this);
      rejilla_->installEventFilter(this);
      rejilla_->setStyleSheet(QStringLiteral(
          "QTableView{gridline-color:#d5dde6;background:white;selection-background-color:#cfe3f7;"
          "selection-color:#10263d;}QHeaderView::section{background:#e9eff5;color:#1d3557;"
          "border:none;border-right:1px solid #c9d6e3;border-bottom:1px solid #c9d6e3;padding:3px 1px;}"));
      // La selección que se ve es la del núcleo: cada cambio (clic, mayúsculas, arrastre, flechas,
      // Ctrl+A) pasa en el acto.
      connect(rejilla_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selection changes made during Pintar are skipped here; Pintar reads the selection itself
        // once the model is refreshed.
        if (!pintando_) LeerSeleccion();
      });
      connect(rejilla_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!pintando_) LeerSeleccion();
      });
      connect(rejilla_, &QTableView::clicked, this, [this, evento](const QModelIndex& ix) {
        evento([this, ix] {
          // Core rows count from 1 with row 0 as the header, while view rows count from 0:
          // clicking the first data row gives MouseRow 1.
          nucleo_->FX1.MouseRow = ix.row() + 1;
          nucleo_->FX1.MouseCol = ix.column();
          nucleo_->FX1_Click();
        })();
      });
      connect(rejilla_, &QTableView::doubleClicked, this, [this, evento](const QModelIndex& ix) {
        evento([this, ix] {
          nucleo_->FX1.MouseRow = ix.row() + 1;
          nucleo_->FX1_DblClick();
        })();
      });
      // Un borde de cabecera arrastrado: el ancho queda para esta ventana y el núcleo lo sabe
      // (lo guarda al cerrar).
      connect(rejilla_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int nuevo) {
        // Widths are keyed by column count and column, so a width dragged in one layout is not
        // applied to a grid with other columns; the core gets it in twips, and zero widths from
        // hiding are ignored.
        if (pintando_ || nuevo <= 0) return;
        anchosUsuario_[{nucleo_->FX1.Cols(), col}] = nuevo;
        if (col < nucleo_->FX1.Cols()) nucleo_->FX1.ColWidth(col, static_cast<int>(nuevo * kTwipsPorPixel));
      });
      connect(rejilla_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, evento](int col) {
        evento([this, col] {
          // MouseRow 0 tells the core the click was on the header.
          nucleo_->FX1.MouseRow = 0;
          nucleo_->FX1.MouseCol = col;
          nucleo_->FX1_Click();
          // Las filas cambiaron de sitio: lo que estaba resaltado ya no son las mismas facturas.
          rejilla_->clearSelection();
        })();
      });
      connect(rejilla_, &QTableView::customContextMenuRequested, this, [this](const QPoint& punto) {
        bool mostrar = false;
        // The menu is built only when FX1_MouseDown, run inside Evento, says so; mostrar is set
        // through the by-reference capture.
        Evento(
            [&] {
              // Sin ninguna fila elegida, el clic derecho elige la de debajo (el menú actúa sobre
              // lo que se ve elegido); con una elegida no la mueve.
              if (nucleo_->FX1.Row < 1) {
                const QModelIndex ix = rejilla_->indexAt(punto);
                if (ix.isValid()) {
                  rejilla_->setCurrentIndex(ix);
                  LeerSeleccion();
                }
              }
              mostrar = nucleo_->FX1_MouseDown(2);
            },
            "FX1_MouseDown");
        if (!mostrar) return;
        QMenu menu(this);
        // Entries 1 to 12 that the core marks visible; a "-" entry becomes a separator, and each
        // action carries its index as data.
        for (int k = 1; k <= 12; ++k) {
          if (!nucleo_->menuVisible[static_cast<size_t>(k)]) continue;
          if (std::string(ventana::kRotulosMenu[k]) == "-") {
            menu.addSeparator();
            continue;
          }
          menu.addAction(QString::fromUtf8(ventana::kRotulosMenu[k]))->setData(k);
        }
        // exec blocks until the menu closes and returns null when it is dismissed without a
        // choice.
        QAction* elegida = menu.exec(rejilla_->viewport()->mapToGlobal(punto));
        if (elegida) Evento([this, k = elegida->data().toInt()] { nucleo_->mnopcion_Click(k); }, "mnopcion_Click");
      });
      w = rejilla_;
    } else if (c.nombre == "Picture1") {
      auto* caja = new CajaProgreso(n.Picture1, centro_);
      // El medidor pide repintar en el acto mientras el bucle que lo mueve sigue en este hilo.
      // El texto que los almacenes dejan mientras trabajan va al panel 1 a la vez.
      n.Picture1.alRepintar = [this, caja](const MedidorProgreso&) {
        // repaint rather than update draws at once, because the loop moving the meter does not
        // return to the event loop.
        caja->repaint();
        if (nucleo_->RecogerTextoEstado() && paneles_[0]) {
          paneles_[0]->setText(Q(nucleo_->panel[0]));
          paneles_[0]->repaint();
        }
      };
      w = caja;
    } else if (c.nombre == "lbResponsable") {
      auto* l = new QLabel(QStringLiteral("<a href=\"#\">Declaración Responsable Velmorix SII</a>"), centro_);
      l->setObjectName(QStringLiteral("lbResponsable"));
      connect(l, &QLabel::linkActivated, this, evento([this] { nucleo_->lbResponsable_Click(); }));
      w = l;
    } else if (c.nombre == "CmdColecciones") {
      auto* b = new QPushButton(centro_);
      b->setObjectName(QStringLiteral("CmdColecciones"));
      b->setToolTip(QStringLiteral("Lector de las facturas recibidas (desarrollo)"));
      connect(b, &QPushButton::clicked, this, evento([this] { nucleo_->CmdColecciones_Click(); }));
      w = b;
    } else if (c.nombre == "CmdImportarResp") {
      auto* b = new QPushButton(QStringLiteral("Importar Respuesta"), centro_);
      b->setObjectName(QStringLiteral("CmdImportarResp"));
      connect(b, &QPushButton::clicked, this, evento([this] { nucleo_->CmdImportarResp_Click(); }));
      w = b;
    } else if (c.nombre == "ImageComp") {
      auto* b = new QPushButton(QStringLiteral("DEV"), centro_);
      b->setObjectName(QStringLiteral("ImageComp"));
      b->setFlat(true);
      b->setCursor(Qt::PointingHandCursor);
      b->setToolTip(QStringLiteral("Revisar con la exportación de la Agencia"));
      b->setStyleSheet(QStringLiteral("color:white;background:#c62828;font-weight:bold;border:none;"));
      connect(b, &QPushButton::clicked, this, evento([this] { nucleo_->ImageComp_Click(); }));
      w = b;
    } else if (c.nombre == "AUTOMATICOL") {
      auto* l = new QLabel(centro_);
      l->setObjectName(QStringLiteral("AUTOMATICOL"));
      l->setStyleSheet(QStringLiteral("color:#1f3b5a;font-weight:bold;"));
      l->installEventFilter(this);
      w = l;
    }
    // Each built control is stored under its key; any control not handled above has no entry, and
    // Control() returns null for it.
    if (w) controles_[clave] = w;
  }
  // La barra de estado no está en el área de la ventana: la pone la ventana principal de Qt.
  // Por debajo del tamaño de diseño los controles que sólo se mueven (listas, fechas, menú
  // lateral) se pisan o se salen: ése es el tamaño más pequeño.
  setMinimumSize(Px(ventana::kAnchoDiseno), Px(ventana::kAltoDiseno) + statusBar()->sizeHint().height());
  centro_->resize(Px(ventana::kAnchoDiseno), Px(ventana::kAltoDiseno));
  resize(Px(ventana::kAnchoDiseno), Px(ventana::kAltoDiseno) + statusBar()->sizeHint().height());
  // The core is told the design size in twips before Form_Load, so its first layout matches the
  // initial window.
  n.anchoVentana = ventana::kAnchoDiseno;
  n.altoVentana = ventana::kAltoDiseno;
  n.Form_Load(lineaOrdenes);
  // El reloj de la barra de estado y el bloqueo numérico, leído cada vez tal como está.
  PintarReloj();
  auto* reloj = new QTimer(this);
  connect(reloj, &QTimer::timeout, this, [this] { PintarReloj(); });
  // The clock ticks once a second and refreshes panels 1 to 3.
  reloj->start(1000);
  Pintar();
}

void VentanaPrincipal::SoloElegir(QComboBox* c) {
  // With StrongFocus the combo takes focus from Tab or a click but not from the wheel; the filter
  // blocks wheel and key changes.
  c->setFocusPolicy(Qt::StrongFocus);  // la rueda no le da el foco
  c->installEventFilter(this);
}

void VentanaPrincipal::PintarReloj() {
  // Skipped after the core has closed, so a late timer tick does not call into it.
  if (!nucleo_ || nucleo_->cerrado) return;
  nucleo_->PanelesReloj();
  for (size_t i = 1; i <= 3; ++i) paneles_[i]->setText(Q(nucleo_->panel[i]));
}

VentanaPrincipal::~VentanaPrincipal() {
  // Los controles y el modelo leen el núcleo: se van antes que él.
  nucleo_->Picture1.alRepintar = nullptr;
  // The hook captures this, so it is removed before the window goes.
  conciliacion::InstalarVentanaConciliacion(nullptr);
  // centro_ holds every control and the grid, which read the core, so it is deleted before nucleo_
  // is destroyed.
  delete centro_;
  delete modelo_;
}

QWidget* VentanaPrincipal::Control(const std::string& clave) const {
  auto it = controles_.find(clave);
  // Null for an unknown key, so callers check before use.
  return it == controles_.end() ? nullptr : it->second;
}

// Nothing runs once the core is closed; the grid selection and both dates are read before f so the
// core acts on what is on screen, and the repaint is also wrapped but skipped if f closed the
// core.
void VentanaPrincipal::Evento(const std::function<void()>& f, const char* que) {
  if (nucleo_->cerrado) return;
  nucleo_->AtenderEvento(que, [&] {
    LeerSeleccion();
    LeerFechas();
    f();
  });
  if (!nucleo_->cerrado) nucleo_->AtenderEvento("Pintar", [this] { Pintar(); });
}

// The block spans the lowest top and highest bottom of all selected ranges, and the column comes
// from the current index.
void VentanaPrincipal::LeerSeleccion() {
  if (!rejilla_) return;
  ventana::Rejilla& r = nucleo_->FX1;
  const QModelIndex actual = rejilla_->currentIndex();
  r.Col = r.ColSel = actual.isValid() ? actual.column() : 0;
  int minimo = -1, maximo = -1;
  for (const QItemSelectionRange& tramo : rejilla_->selectionModel()->selection()) {
    minimo = minimo < 0 ? tramo.top() : std::min(minimo, tramo.top());
    maximo = std::max(maximo, tramo.bottom());
  }
  // maximo + 1 is the core row, so any selection reaching Rows() or beyond counts as none: with
  // Rows() 10 (header plus 9), view row 8 is the last allowed.
  if (minimo < 0 || maximo + 1 >= r.Rows()) {
    // Nada elegido a la vista: tampoco en el núcleo (la fila 0 es la cabecera).
    r.Row = r.RowSel = 0;
    return;
  }
  // La fila actual es un extremo del bloque (el otro, el final de la selección); si está dentro
  // (Ctrl+A), el bloque va de arriba abajo.
  const int fila = actual.isValid() ? actual.row() : minimo;
  // Rows 2 to 5 selected with the current index at 5 gives Row 6 and RowSel 3; with it at 2, or
  // inside the block, it gives Row 3 and RowSel 6.
  if (fila == maximo) {
    r.Row = maximo + 1;
    r.RowSel = minimo + 1;
  } else {
    r.Row = minimo + 1;
    r.RowSel = maximo + 1;
  }
}

void VentanaPrincipal::LeerFechas() {
  for (int i = 0; i < 2; ++i)
    if (auto* e = static_cast<QLineEdit*>(Control(Clave("Text1", i)))) nucleo_->CambiarFecha(i, TextoFecha(e));
}

// Items are rebuilt only when any text differs from the core list, so an unchanged list keeps its
// popup state.
void VentanaPrincipal::PintarLista(QComboBox* c, const ventana::Lista& l) {
  if (!c) return;
  QStringList elementos;
  for (const auto& e : l.elementos) elementos << Q(e);
  QStringList actuales;
  for (int k = 0; k < c->count(); ++k) actuales << c->itemText(k);
  if (actuales != elementos) {
    c->clear();
    c->addItems(elementos);
  }
  c->setCurrentIndex(l.indice);
  // An index of -1 with text shows that text in a read-only edit line; otherwise the combo goes
  // back to plain choosing and the index is set again after the switch.
  if (l.indice < 0 && !l.texto.empty()) {
    // Un texto que no está en la lista (un certificado guardado que ya no existe) se enseña igual.
    c->setEditable(true);
    c->lineEdit()->setReadOnly(true);
    c->setEditText(Q(l.texto));
  } else if (c->isEditable()) {
    c->setEditable(false);
    c->setCurrentIndex(l.indice);
  }
  // The enabled state follows habilitada on every repaint.
  c->setEnabled(l.habilitada);
}

void VentanaPrincipal::PintarBarra() {
  ventana::FrmSII& n = *nucleo_;
  const ventana::BarraHerramientas& b = n.Toolbar1;
  std::string consejos;
  for (const auto& t : b.TextosAyuda()) consejos += t + "\n";
  consejos += b.ComboWidth();
  // The toolbar is rebuilt only when its buttons, tooltips or combo widths change, or the
  // certificate combo does not exist yet; those values are kept to compare on the next repaint.
  if (b.ListaBotones() != botonesPintados_ || consejos != consejosPintados_ || !comboCertificado_) {
    botonesPintados_ = b.ListaBotones();
    consejosPintados_ = consejos;
    barra_->clear();
    const auto& ids = b.Identificadores();
    for (size_t k = 0; k < ids.size(); ++k) {
      const int id = ids[k];
      if (id == ventana::kSeparador) {
        barra_->addSeparator();
        continue;
      }
      // A button without a tooltip text gets an empty one.
      const QString ayuda = Q(k < b.TextosAyuda().size() ? b.TextosAyuda()[k] : std::string());
      QAction* a = barra_->addAction(Icono(id), ayuda);
      a->setToolTip(ayuda);
      a->setData(id);
      connect(a, &QAction::triggered, this, [this, id] {
        // Actions rebuilt during Pintar do not fire into the core while painting.
        if (!pintando_) Evento([this, id] { nucleo_->Toolbar1_ButtonClick(id); });
      });
    }
    barra_->addSeparator();
    const std::vector<int> anchos = b.AnchosSelectores();
    comboCertificado_ = new QComboBox;
    comboCertificado_->setObjectName(QStringLiteral("Toolbar1_combo0"));
    SoloElegir(comboCertificado_);
    comboCertificado_->setToolTip(QStringLiteral("Certificado"));
    // With no widths from the core, the certificate combo is 2400 twips wide.
    comboCertificado_->setFixedWidth(Px(anchos.empty() ? 2400 : anchos[0]));
    barra_->addWidget(comboCertificado_);
    connect(comboCertificado_, QOverload<int>::of(&QComboBox::activated), this, [this](int k) {
      if (!pintando_) Evento([this, k] {
        nucleo_->Toolbar1.combo[0].Elegir(k);
        nucleo_->Toolbar1_ComboClick(0);
      });
    });
    comboMes_ = nullptr;
    // The month combo exists only when the core gives a second width.
    if (anchos.size() > 1) {
      comboMes_ = new QComboBox;
      comboMes_->setObjectName(QStringLiteral("Toolbar1_combo1"));
      SoloElegir(comboMes_);
      comboMes_->setToolTip(QStringLiteral("Mes"));
      comboMes_->setFixedWidth(Px(anchos[1]));
      barra_->addWidget(comboMes_);
      connect(comboMes_, QOverload<int>::of(&QComboBox::activated), this, [this](int k) {
        if (!pintando_) Evento([this, k] {
          nucleo_->Toolbar1.combo[1].Elegir(k);
          nucleo_->Toolbar1_ComboClick(1);
        });
      });
    }
  }
  // After any rebuild, both combos are filled from the core's toolbar lists.
  PintarLista(comboCertificado_, b.combo[0]);
  if (comboMes_) PintarLista(comboMes_, b.combo[1]);
  barra_->setEnabled(b.habilitada);
}

// Controls are placed in the core's stacking order and raised one by one, so later keys end up on
// top.
void VentanaPrincipal::Colocar() {
  ventana::FrmSII& n = *nucleo_;
  for (const std::string& clave : n.disposicion.apilado) {
    QWidget* w = Control(clave);
    if (!w) continue;
    const Caja& c = n.disposicion[clave];
    // Lo que la disposición deja pasar del borde (el último botón lateral, la franja del
    // progreso) se recorta a la ventana: ningún control queda fuera de alcance.
    QRect caja(Px(c.izquierda), Px(c.arriba), std::max(1, Px(c.ancho)), std::max(1, Px(c.alto)));
    if (const QRect dentro = caja.intersected(centro_->rect()); !dentro.isEmpty()) caja = dentro;
    w->setGeometry(caja);
    bool visible = c.visible;
    // For these keys the core's own flags decide visibility instead of the layout, and
    // SoloUnRegimen needs both.
    if (clave == "Toolbarmov") visible = n.ToolbarmovVisible;
    else if (clave == "TbUtilidades") visible = n.TbUtilidadesVisible;
    else if (clave == "ImageComp") visible = n.ImageCompVisible;
    else if (clave == "CmdImportarResp") visible = n.CmdImportarRespVisible;
    else if (clave == "SoloUnRegimen") visible = c.visible && n.SoloUnRegimen.visible;
    w->setVisible(visible);
    w->raise();
  }
  // La barra principal lleva sus selectores: su ancho es el de la barra de diseño escalada.
  if (QWidget* t = Control("Toolbar1")) t->setFixedHeight(Px(n.disposicion["Toolbar1"].alto));
}

void VentanaPrincipal::Pintar() {
  ventana::FrmSII& n = *nucleo_;
  pintando_ = true;
  // The guard clears pintando_ on every way out of Pintar, exceptions included.
  struct FinPintar {
    bool& pintando;
    ~FinPintar() { pintando = false; }
  } fin{pintando_};
  // Pestañas.
  for (int t = 0; t < 6; ++t) pestanas_->setTabText(t, Q(n.rotulosPestanas[static_cast<size_t>(t)]));
  pestanas_->setCurrentIndex(n.pestana);
  pestanas_->setEnabled(n.pestanasHabilitadas);
  QFont fp = pestanas_->font();
  // The tab font comes from the layout, with 12 points when the layout gives none.
  fp.setPointSizeF(n.disposicion["SSTab1"].fuente > 0 ? n.disposicion["SSTab1"].fuente : 12);
  pestanas_->setFont(fp);
  PintarBarra();
  // Selectores y fechas.
  PintarLista(static_cast<QComboBox*>(Control("Libroregistro")), n.Libroregistro);
  PintarLista(static_cast<QComboBox*>(Control("Cbcertificados")), n.Cbcertificados);
  PintarLista(static_cast<QComboBox*>(Control("cbcomunicacion")), n.cbcomunicacion);
  PintarLista(static_cast<QComboBox*>(Control("SoloUnRegimen")), n.SoloUnRegimen);
  PintarLista(static_cast<QComboBox*>(Control("Cbmeses")), n.Cbmeses);
  for (int i = 0; i < 2; ++i)
    if (auto* e = static_cast<QLineEdit*>(Control(Clave("Text1", i)))) {
      // A box with focus keeps what the user is typing; the core's text replaces it only when
      // focus is elsewhere.
      if (!e->hasFocus()) e->setText(Q(n.Text1[static_cast<size_t>(i)]));
      e->setStyleSheet(QStringLiteral("QLineEdit{background:#e0e0e0;border:1px solid #b0bcc8;border-radius:3px;}"));
    }
  for (int i = 0; i < 7; ++i)
    if (auto* l = static_cast<QLabel*>(Control(Clave("LbCab", i)))) l->setText(Q(n.LbCab[static_cast<size_t>(i)]));
  // Menú lateral y botones.
  for (int i = 1; i <= 13; ++i)
    if (QWidget* w = Control(Clave("ImageOff", i))) w->setEnabled(i > 5 || n.menuLateralHabilitado[static_cast<size_t>(i)]);
  // Both the plain and highlighted form of each side button follow the same core flag.
  for (int i : {0, 1, 2, 3, 4, 7, 8, 9, 10}) {
    if (QWidget* w = Control(Clave("ImageBtn", i))) w->setEnabled(n.botonesHabilitados[static_cast<size_t>(i)]);
    if (QWidget* w = Control(Clave("ImageBtnON", i))) w->setEnabled(n.botonesHabilitados[static_cast<size_t>(i)]);
  }
  // These two controls are assumed to exist; Control() would return null only if the layout had
  // none.
  static_cast<QPushButton*>(Control("CmdColecciones"))->setText(Q(n.CmdColecciones));
  static_cast<QLabel*>(Control("AUTOMATICOL"))->setText(Q(n.AUTOMATICOL));
  // Rejilla: contenido, anchos (twips a píxeles; 0 la oculta), fuente y ayuda. Un repintado con
  // las mismas filas y columnas conserva la selección; otras filas la dejan vacía. Sea como sea,
  // el núcleo se queda con la que se ve (lo que el evento movió como cursor no cuenta).
  modelo_->Refrescar();
  LeerSeleccion();
  // A width of 0 hides the column; otherwise a width dragged by the user for this column count
  // wins, and the width is set only when it differs.
  for (int c = 0; c < n.FX1.Cols(); ++c) {
    int px = Px(n.FX1.ColWidth(c));
    rejilla_->setColumnHidden(c, px == 0);
    if (const auto u = anchosUsuario_.find({n.FX1.Cols(), c}); px > 0 && u != anchosUsuario_.end()) px = u->second;
    if (px > 0 && rejilla_->columnWidth(c) != px) rejilla_->setColumnWidth(c, px);
  }
  QFont fr = rejilla_->font();
  // A font change also resets the row height to the font height plus 8 pixels.
  if (fr.pointSizeF() != n.FX1.FontSize) {
    fr.setPointSizeF(n.FX1.FontSize);
    rejilla_->setFont(fr);
    rejilla_->verticalHeader()->setDefaultSectionSize(QFontMetrics(fr).height() + 8);
  }
  rejilla_->setToolTip(Q(n.FX1.ToolTipText));
  // Barra de estado.
  for (size_t i = 0; i < 5; ++i) paneles_[i]->setText(Q(n.panel[i]));
  setEnabled(n.ventanaHabilitada);
  // Same cursor rule as elsewhere: one push per repaint while waiting, and all pushes popped once
  // the wait ends.
  if (n.esperando) QApplication::setOverrideCursor(Qt::WaitCursor);
  else while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  // Placement goes last, so visibility and geometry reflect the state painted above.
  Colocar();
}

void VentanaPrincipal::MostrarDeclaracion() {
  {
    // The dialog is destroyed at the end of its scope, before reactivation.
    VentanaDeclaracion d(this);
    d.exec();
  }
  // Al volver de una ventana modal propia la ventana se activa otra vez.
  nucleo_->Form_Activate();
  Pintar();
}

void VentanaPrincipal::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Activation runs only on the first show, deferred to the next loop turn so the window is
  // already on screen.
  if (activada_) return;
  activada_ = true;
  // La activación corre una vez tras mostrarse la ventana (y luego sólo al cerrar ventanas propias).
  QTimer::singleShot(0, this, [this] { Evento([this] { nucleo_->Form_Activate(); }); });
}

void VentanaPrincipal::closeEvent(QCloseEvent* e) {
  // The close is always accepted; the core only runs its unload handler inside AtenderEvento,
  // once.
  if (!nucleo_->cerrado) nucleo_->AtenderEvento("Form_QueryUnload", [this] { nucleo_->Form_QueryUnload(); });
  e->accept();
}

void VentanaPrincipal::mousePressEvent(QMouseEvent* e) {
  QMainWindow::mousePressEvent(e);
  // Clicks on the main window itself go to the core as Form_Click and repaint.
  Evento([this] { nucleo_->Form_Click(); });
}

bool VentanaPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
  if (pintando_ || !nucleo_ || nucleo_->cerrado) return QMainWindow::eventFilter(objeto, evento);
  // Ningún error sale de un evento de la ventana.
  bool consumido = false;
  // A false result from AtenderEvento consumes the event, so it goes no further.
  if (!nucleo_->AtenderEvento("eventFilter", [&] { consumido = FiltrarEvento(objeto, evento); })) return true;
  return consumido;
}

// Checks run in order and the first match decides: own combos, the grid's right button, the
// central area, grid mouse moves, grid keys, date boxes, the automatic label, click-only strips,
// then hover.
bool VentanaPrincipal::FiltrarEvento(QObject* objeto, QEvent* evento) {
  ventana::FrmSII& n = *nucleo_;
  const QEvent::Type t = evento->type();
  if (auto* combo = qobject_cast<QComboBox*>(objeto); combo && combo->window() == this) {
    // Listas de sólo elegir: la rueda y las teclas no cambian la elección; abrir la lista, sí.
    if (t == QEvent::Wheel) return true;
    if (t == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(evento);
      const bool abre = k->key() == Qt::Key_F4 || k->key() == Qt::Key_Space ||
                        ((k->modifiers() & Qt::AltModifier) && (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up));
      const bool sale = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape;
      if (abre || sale) return QMainWindow::eventFilter(objeto, evento);
      int tecla = k->key();
      // ListaKeyPress may set the key to 0, which swallows it; any other value goes on to the
      // combo.
      ventana::FrmSII::ListaKeyPress(tecla);
      if (tecla == 0) return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
  }
  // El botón derecho abre el menú de la rejilla sin mover la selección.
  if (rejilla_ && objeto == rejilla_->viewport() &&
      (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick) &&
      static_cast<QMouseEvent*>(evento)->button() == Qt::RightButton)
    return true;
  if (objeto == centro_) {
    if (t == QEvent::Resize) {
      const QSize s = centro_->size();
      // The new size is passed to the core in twips, and the repaint places the controls again.
      Evento([&] { n.Form_Resize(s.width() * kTwipsPorPixel, s.height() * kTwipsPorPixel); });
    } else if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
      Evento([&] { n.Form_Click(); });
    } else if (t == QEvent::MouseMove) {
      // Mouse moves skip Evento: no full repaint, only placement again.
      n.Form_MouseMove();
      Colocar();
    }
    return false;
  }
  if (rejilla_ && (objeto == rejilla_->viewport() || objeto == rejilla_->horizontalHeader())) {
    if (t == QEvent::MouseMove) {
      const QPoint p = static_cast<QMouseEvent*>(evento)->position().toPoint();
      if (objeto == rejilla_->horizontalHeader()) {
        n.FX1.MouseRow = 0;
        n.FX1.MouseCol = rejilla_->horizontalHeader()->logicalIndexAt(p);
      } else {
        const QModelIndex ix = rejilla_->indexAt(p);
        // -1 marks a point over no cell.
        n.FX1.MouseRow = ix.isValid() ? ix.row() + 1 : -1;
        n.FX1.MouseCol = ix.isValid() ? ix.column() : -1;
      }
      n.FX1_MouseMove();
      rejilla_->setToolTip(Q(n.FX1.ToolTipText));
      Colocar();
    }
    return false;
  }
  if (objeto == rejilla_ && t == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    // Delete and the letters A to Z go to the core; only Delete is consumed, so letters still
    // reach the table.
    if (k->key() == Qt::Key_Delete || (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z)) {
      Evento([&] { n.FX1_KeyDown(k->key() == Qt::Key_Delete ? ventana::kTeclaSupr : k->key()); }, "FX1_KeyDown");
      return k->key() == Qt::Key_Delete;
    }
    return false;
  }
  for (int i = 0; i < 2; ++i)
    if (objeto == Control(Clave("Text1", i))) {
      if (t == QEvent::FocusIn) Evento([&] { n.Text1_GotFocus(i); });
      if (t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
          // Starts at the same box, so focus stays put if the event never ran.
          int otra = i;
          Evento([&] {
            int tecla = ventana::kTeclaIntro;
            otra = n.Text1_KeyPress(i, tecla);
          });
          // The core returns the index of the box to move to; Enter is then consumed.
          if (QWidget* w = Control(Clave("Text1", otra))) w->setFocus();
          return true;
        }
      }
      return false;
    }
  if (objeto == Control("AUTOMATICOL") && t == QEvent::MouseButtonRelease) {
    Evento([&] { n.AUTOMATICOL_Click(); });
    return true;
  }
  // La franja de conciliación (botón lateral 10) y las franjas de sección del menú lateral (14 y 15).
  if (t == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
    // The conciliation strip in either form answers a left-button release.
    if (objeto == Control(Clave("ImageBtn", 10)) || objeto == Control(Clave("ImageBtnON", 10))) {
      Evento([&] { n.ImageBtn_Click(10); }, "ImageBtn_Click");
      return true;
    }
    for (int i : {14, 15})
      if (objeto == Control(Clave("ImageOff", i))) {
        Evento([&] { n.ImageOff_Click(i); }, "ImageOff_Click");
        return true;
      }
  }
  if (t == QEvent::Enter) {
    for (const auto& [clave, w] : controles_) {
      if (w != objeto) continue;
      // Keys look like "ImageBtn(3)": substr(9) gives "3)" and stoi reads 3; ImageBtnON keys do
      // not match this prefix.
      if (clave.rfind("ImageBtn(", 0) == 0) {
        const int i = std::stoi(clave.substr(9));
        n.ImageBtn_MouseMove(i);
        Colocar();
      } else if (clave.rfind("ImageOff(", 0) == 0 || clave.rfind("ImageOn(", 0) == 0) {
        n.Form_MouseMove();
        Colocar();
      }
      break;
    }
  }
  // Everything not handled above goes on to Qt.
  return QMainWindow::eventFilter(objeto, evento);
}

}  // namespace vistaqt
