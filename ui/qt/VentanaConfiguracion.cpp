// Ventana Qt de la configuración (ver VentanaConfiguracion.h).
#include "VentanaConfiguracion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>

#include "config/InstanciaConfig.h"

namespace vistaqt {

namespace {

// Reads the std::string as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Caja que entrega cada tecla al núcleo en vez de escribirla (los límites aplican el filtro allí).
// Con la caja del núcleo, le pasa antes el cursor y la selección: la tecla sustituye lo
// seleccionado y el retroceso borra lo que hay delante del cursor, como en cualquier caja.
class CajaConTeclas : public QLineEdit {
public:
  // The callback receives the key code by reference. caja is optional; without it, no cursor or
  // selection is passed on.
  CajaConTeclas(std::function<void(int&)> tecla, QWidget* padre, config::CajaTexto* caja = nullptr)
      : QLineEdit(padre), tecla_(std::move(tecla)), caja_(caja) {}

protected:
  void keyPressEvent(QKeyEvent* e) override {
    int codigo = 0;
    // Backspace becomes 8 and a printable character becomes its Unicode code; typing "5", for
    // example, sends 53.
    if (e->key() == Qt::Key_Backspace) codigo = 8;
    else if (!e->text().isEmpty() && e->text().at(0).unicode() >= 32) codigo = e->text().at(0).unicode();
    // Keys that produce neither code (arrows, Delete, shortcuts) keep QLineEdit's own handling.
    // Where CajaDeLimite is used, those edits reach the core through its textEdited connection.
    if (codigo == 0) return QLineEdit::keyPressEvent(e);
    if (caja_) {
      caja_->SelStart = hasSelectedText() ? selectionStart() : cursorPosition();
      caja_->SelLength = hasSelectedText() ? static_cast<long>(selectedText().size()) : 0;
    }
    // The key is never passed to QLineEdit, so the box shows new text only when a later Pintar
    // copies it from the core.
    tecla_(codigo);
  }

private:
  std::function<void(int&)> tecla_;
  config::CajaTexto* caja_;
};

// Caja que avisa al perder el foco, sólo cuando el foco pasa a otro control de la misma ventana:
// cambiar a otro programa, abrir un menú o una caja, o cerrar la ventana no es salir de la caja.
class CajaConFoco : public QLineEdit {
public:
  CajaConFoco(std::function<void()> alSalir, QWidget* padre) : QLineEdit(padre), alSalir_(std::move(alSalir)) {}

protected:
  void focusOutEvent(QFocusEvent* e) override {
    // The base handler runs first, so the box ends its editing state whatever follows.
    QLineEdit::focusOutEvent(e);
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    const QWidget* nuevo = QApplication::focusWidget();
    // There is no call when focus goes nowhere, stays on this box, moves to another window, or the
    // window is hidden.
    if (!nuevo || nuevo == this || nuevo->window() != window() || !window()->isVisible()) return;
    if (alSalir_) alSalir_();
  }

private:
  std::function<void()> alSalir_;
};

// Texto de una casilla: se parte en líneas y, pulsado, marca o desmarca la casilla.
class TextoDeCasilla : public QLabel {
public:
  TextoDeCasilla(QCheckBox* casilla, const QString& texto, QWidget* padre) : QLabel(texto, padre), casilla_(casilla) {
    setWordWrap(true);
  }

protected:
  void mousePressEvent(QMouseEvent*) override {
    // click() toggles the box as a real click would and emits toggled, which the Casilla handler
    // forwards. Clicking the text of a disabled box does nothing.
    if (casilla_->isEnabled()) casilla_->click();
  }

private:
  QCheckBox* casilla_;
};

// Passing ajustar as false keeps short labels on one line.
QLabel* Rotulo(const std::string& texto, QWidget* padre, bool ajustar = true) {
  auto* l = new QLabel(Q(texto), padre);
  l->setWordWrap(ajustar);
  return l;
}

QWidget* ConBarras(QWidget* contenido) {
  auto* area = new QScrollArea;
  area->setWidget(contenido);
  // widgetResizable makes the panel follow the area's width, so scroll bars appear only when the
  // panel's minimum size does not fit.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  return area;
}

}  // namespace

// Each widget is built from one core field, and its signals go through Evento. A painter closure
// added to pintores_ copies that field back on every Pintar. Core fields are captured by
// reference, so the core must outlive the window.
VentanaConfiguracion::VentanaConfiguracion(config::FrmConfig& nucleo, QWidget* padre) : QDialog(padre), n_(nucleo) {
  setWindowTitle(Q(config::kTituloVentana));
  setObjectName(QStringLiteral("FrmConfig"));
  // 19170 x 10380 twips a 15 twips por punto; la mínima deja ver la cabecera y un trozo del panel.
  resize(config::kAnchoVentana / 15, config::kAltoVentana / 15);
  setMinimumSize(640, 480);
  auto* raiz = new QVBoxLayout(this);

  // Cabecera: cuentas de contado y sus dos botones.
  auto* cabecera = new QGroupBox(this);
  cabecera->setObjectName(QStringLiteral("cabecera"));
  auto* c = new QGridLayout(cabecera);
  auto* legal = Rotulo(n_.Label18.Caption, cabecera);
  legal->setToolTip(QStringLiteral("Haga Clic para ver el Articulo"));
  legal->setCursor(Qt::PointingHandCursor);
  legal->setObjectName(QStringLiteral("Label18"));
  c->addWidget(legal, 0, 0, 1, 3);
  auto* verLegal = new QPushButton(QStringLiteral("Ver el artículo"), cabecera);
  connect(verLegal, &QPushButton::clicked, this, [this] { Evento([this] { n_.Label18_Click(); }); });
  c->addWidget(verLegal, 0, 3);
  // Shows the core's account list for index 0, refreshed by every Pintar.
  cuentas_ = new QLabel(cabecera);
  cuentas_->setObjectName(QStringLiteral("cuentas_0"));
  cuentas_->setWordWrap(true);
  c->addWidget(cuentas_, 1, 0);
  auto* anadir = new QPushButton(QStringLiteral("Añadir cuenta"), cabecera);
  anadir->setToolTip(QStringLiteral("Haga clic para añadir cuentas para facturas Tipo F2 sin identificar el destinatario"));
  connect(anadir, &QPushButton::clicked, this, [this] { Evento([this] { n_.cuentas_Click(0); }); });
  c->addWidget(anadir, 1, 1);
  auto* borrar = new QPushButton(Q(n_.BorrarCuentaContado.Caption), cabecera);
  borrar->setToolTip(QStringLiteral("Borrar cuenta de Facturas Sin Identificación del Destinatario Emitidas"));
  connect(borrar, &QPushButton::clicked, this, [this] { Evento([this] { n_.Pbbt_Click(0); }); });
  c->addWidget(borrar, 1, 2);
  auto* ayuda = new QPushButton(Q(n_.Ayuda.Caption), cabecera);
  ayuda->setToolTip(QStringLiteral("Archivo Ayuda en Web"));
  connect(ayuda, &QPushButton::clicked, this, [this] { Evento([this] { n_.Pbbt_Click(1); }); });
  c->addWidget(ayuda, 1, 3);
  c->setColumnStretch(0, 1);
  raiz->addWidget(cabecera);

  // Pestañas y paneles.
  pestanas_ = new QTabBar(this);
  for (const char* t : config::kPestanas) pestanas_->addTab(QString::fromUtf8(t));
  pestanas_->setExpanding(false);
  // tabBarClicked fires before the tab changes. The core decides the visible panel, then Pintar
  // sets both the tab and the stacked panel to n_.PanelVisible, so a click the core rejects snaps
  // back.
  connect(pestanas_, &QTabBar::tabBarClicked, this, [this](int i) { Evento([this, i] { n_.CambiarLabel_Click(i); }); });
  raiz->addWidget(pestanas_);
  paneles_ = new QStackedWidget(this);
  // Panels are added in tab order, so one index, PanelVisible, selects both the tab and its panel.
  paneles_->addWidget(ConBarras(PanelGeneral()));
  paneles_->addWidget(ConBarras(PanelAutomatica()));
  paneles_->addWidget(ConBarras(PanelTipos()));
  paneles_->addWidget(ConBarras(PanelTrazabilidad()));
  raiz->addWidget(paneles_, 1);
  // First paint before the window is shown; Form_Activate runs later, from showEvent.
  Pintar();
}

// The progress callback points into this window's widgets, so it is cleared before they are
// destroyed.
VentanaConfiguracion::~VentanaConfiguracion() { n_.Auditoria.alRepintar = nullptr; }

void VentanaConfiguracion::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // This runs on every show of the window, not only the first.
  Evento([this] { n_.Form_Activate(); });
}

void VentanaConfiguracion::Evento(const std::function<void()>& f) {
  // Signals raised while Pintar updates widgets (setChecked emits toggled, setEditText emits
  // editTextChanged) are dropped here, so repainting never writes back into the core.
  if (pintando_) return;
  f();
  if (n_.Cerrada) std::exit(0);  // contraseña agotada: el programa acaba en el acto
  Pintar();
}

void VentanaConfiguracion::Pintar() {
  pintando_ = true;
  pestanas_->setCurrentIndex(n_.PanelVisible);
  // Highlighted tabs are drawn in black and the rest in grey.
  for (int i = 0; i < 4; ++i)
    pestanas_->setTabTextColor(i, n_.CambiarLabel[static_cast<size_t>(i)].Resaltada ? QColor(Qt::black) : QColor(90, 90, 90));
  paneles_->setCurrentIndex(n_.PanelVisible);
  // Disabling the window disables every child widget at once, whatever the painters set.
  setEnabled(n_.Habilitada);
  cuentas_->setText(Q(n_.tipos.cuentas(0)));
  // Painters run in creation order, and each one updates only its own widget.
  for (const auto& p : pintores_) p();
  pintando_ = false;
}

QWidget* VentanaConfiguracion::Casilla(config::Casilla& c, QWidget* padre, const std::function<void()>& alCambiar) {
  // La casilla y su texto aparte, que se parte en líneas: los textos largos no ensanchan el panel.
  auto* fila = new QWidget(padre);
  auto* h = new QHBoxLayout(fila);
  h->setContentsMargins(0, 0, 0, 0);
  auto* w = new QCheckBox(fila);
  w->setAccessibleName(Q(c.Caption));
  auto* texto = new TextoDeCasilla(w, Q(c.Caption), fila);
  h->addWidget(w);
  h->addWidget(texto, 1);
  // toggled comes both from user clicks and from the painter's setChecked; Evento drops the second
  // kind while painting. The core field is set to 1 or 0, then the optional alCambiar runs.
  connect(w, &QCheckBox::toggled, this, [this, &c, alCambiar](bool v) {
    Evento([&c, v, alCambiar] {
      c.Poner(v ? 1 : 0);
      if (alCambiar) alCambiar();
    });
  });
  pintores_.push_back([w, texto, fila, &c] {
    // Only a Value of 1 counts as checked; any other value shows unchecked.
    w->setChecked(c.Value == 1);
    w->setEnabled(c.Enabled);
    texto->setEnabled(c.Enabled);
    // Visibility is set on the whole row, so the text hides together with the box.
    fila->setVisible(c.Visible);
  });
  return fila;
}

QLineEdit* VentanaConfiguracion::Caja(config::CajaTexto& c, QWidget* padre) {
  auto* w = new QLineEdit(padre);
  // The echo mode is chosen once from Oculta; later changes in the core do not alter it.
  if (c.Oculta) w->setEchoMode(QLineEdit::Password);
  connect(w, &QLineEdit::textEdited, this, [this, &c](const QString& t) { Evento([&c, t] { c.Poner(t.toStdString()); }); });
  pintores_.push_back([w, &c] {
    // Text is rewritten only when it differs, so the cursor stays in place while typing.
    if (w->text().toStdString() != c.Text) w->setText(Q(c.Text));
    w->setEnabled(c.Enabled);
  });
  return w;
}

QComboBox* VentanaConfiguracion::Lista(config::Desplegable& d, QWidget* padre, bool editable) {
  auto* w = new QComboBox(padre);
  w->setEditable(editable);
  // activated fires only for user choices, never for the painter's setCurrentIndex.
  connect(w, QOverload<int>::of(&QComboBox::activated), this, [this, &d](int i) { Evento([&d, i] { d.Elegir(i); }); });
  // For editable lists, each text change also goes to the core. Changes made by the painter are
  // dropped by the pintando_ guard.
  if (editable)
    connect(w, &QComboBox::editTextChanged, this, [this, &d](const QString& t) {
      Evento([&d, t] { d.PonerTexto(t.toStdString()); });
    });
  pintores_.push_back([w, &d] {
    // Items are rebuilt only when the count changes. With the same count, the old texts stay and
    // only the index moves. An index of -1 leaves nothing selected.
    if (w->count() != static_cast<int>(d.List.size())) {
      w->clear();
      for (const auto& e : d.List) w->addItem(Q(e));
    }
    w->setCurrentIndex(static_cast<int>(d.ListIndex));
    // In an editable list, the core's Text takes priority over the text of the selected item.
    if (w->isEditable() && w->currentText().toStdString() != d.Text) w->setEditText(Q(d.Text));
    w->setEnabled(d.Enabled);
  });
  return w;
}

// This is used with CajaConTeclas. Typed keys reach the core through the key callback, and this
// connection covers edits the box makes by itself, sending the new text and the cursor position.
void VentanaConfiguracion::CajaDeLimite(QLineEdit* w, config::CajaTexto& c,
                                        std::function<void(const std::string&, long)> editada) {
  // Lo que la caja cambia por su cuenta (Supr, pegar, cortar, deshacer) también va al núcleo.
  connect(w, &QLineEdit::textEdited, this, [this, w, editada](const QString& t) {
    Evento([w, t, editada] { editada(t.toStdString(), w->cursorPosition()); });
  });
  pintores_.push_back([w, &c] {
    if (w->text().toStdString() != c.Text) w->setText(Q(c.Text));
    // A negative SelStart puts the cursor at the end. For text "250" and SelStart -1, the cursor
    // goes to 3.
    w->setCursorPosition(c.SelStart < 0 ? static_cast<int>(w->text().size()) : static_cast<int>(c.SelStart));
  });
}

QWidget* VentanaConfiguracion::PanelGeneral() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("ConfiguracionGeneral"));
  auto* l = new QVBoxLayout(p);
  // One row is added per check box, in this order.
  for (config::Casilla* c : {&n_.CheckPant, &n_.CheckSTXT, &n_.CheckRevision, &n_.RegPrevioGGEEoREDEME,
                             &n_.IncluirAsiento, &n_.SoloelFichero})
    l->addWidget(Casilla(*c, p));
  auto* datos = new QFormLayout;
  auto* nif = new QHBoxLayout;
  auto* nifCaja = Caja(n_.NIFRepresentante, p);
  // The box is read-only, so the value changes only through the "?" button, which lets the core
  // fill it.
  nifCaja->setReadOnly(true);
  nif->addWidget(nifCaja);
  auto* nifBoton = new QPushButton(QStringLiteral("?"), p);
  connect(nifBoton, &QPushButton::clicked, this, [this] { Evento([this] { n_.AddNIFRepresentante_Click(); }); });
  nif->addWidget(nifBoton);
  datos->addRow(Rotulo(n_.Label4.Caption, p), nif);
  datos->addRow(Rotulo(n_.Label1_10.Caption, p), Caja(n_.NumRegistroAutorizacionFacturacion, p));
  auto* ruta = new QHBoxLayout;
  auto* rutaCaja = Caja(n_.Text2_10, p);
  // The path is also read-only; only Command3_Click(5) sets it.
  rutaCaja->setReadOnly(true);
  ruta->addWidget(rutaCaja);
  auto* rutaBoton = new QPushButton(QStringLiteral("?"), p);
  connect(rutaBoton, &QPushButton::clicked, this, [this] { Evento([this] { n_.Command3_Click(5); }); });
  ruta->addWidget(rutaBoton);
  datos->addRow(Rotulo(n_.Label1_5.Caption, p), ruta);
  l->addLayout(datos);

  auto* utilidades = new QHBoxLayout;
  utilidades->addWidget(Rotulo("Utilidades", p, false));
  // Each pair holds the id passed to Toolbar3_ButtonClick and the button's text.
  for (auto [boton, texto] : {std::pair{17, "Revisar libros de soportado y repercutido"}, {59, "Auditoría y recálculo"}}) {
    auto* b = new QPushButton(QString::fromUtf8(texto), p);
    const int id = boton;
    connect(b, &QPushButton::clicked, this, [this, id] { Evento([this, id] { n_.Toolbar3_ButtonClick(id); }); });
    utilidades->addWidget(b);
  }
  // Indicador de progreso de la ventana: sólo se ve mientras corre una utilidad.
  auto* progreso = new QProgressBar(p);
  progreso->setObjectName(QStringLiteral("Auditoria"));
  progreso->setRange(0, 100);
  progreso->setMinimumWidth(200);
  // Shared by the initial paint, the core's callback and the painter, so all three show the meter
  // the same way: hidden when empty, otherwise the percentage clamped to 0..100.
  auto pintarProgreso = [progreso](const MedidorProgreso& m) {
    progreso->setVisible(!m.vacio);
    progreso->setValue(m.vacio ? 0 : std::clamp(static_cast<int>(m.porcentaje), 0, 100));
  };
  pintarProgreso(n_.Auditoria);
  // El medidor pide repintar en el acto mientras el bucle que lo mueve sigue en este hilo.
  n_.Auditoria.alRepintar = [pintarProgreso, progreso](const MedidorProgreso& m) {
    pintarProgreso(m);
    // repaint() draws at once instead of waiting for the event loop, which does not run while the
    // core's loop holds this thread.
    progreso->repaint();
  };
  pintores_.push_back([pintarProgreso, this] { pintarProgreso(n_.Auditoria); });
  utilidades->addWidget(progreso);
  utilidades->addStretch(1);
  l->addLayout(utilidades);

  auto* emitidas = new QGroupBox(QStringLiteral("Facturas Emitidas"), p);
  auto* e = new QVBoxLayout(emitidas);
  e->addWidget(Casilla(n_.VERCOLUMNEXTRAEMITIDAS, emitidas));
  auto* limite = new QHBoxLayout;
  limite->addWidget(Rotulo(n_.Label1_11.Caption, emitidas), 1);
  // The key goes by reference into the core's KeyPress handler. The box also gets the core's
  // CajaTexto, so cursor and selection are stored before each key.
  auto* limiteE = new CajaConTeclas([this](int& t) { Evento([this, &t] { n_.CantidadFacturasEmitidas_KeyPress(t); }); },
                                    emitidas, &n_.CantidadFacturasEmitidas);
  limiteE->setObjectName(QStringLiteral("CantidadFacturasEmitidas"));
  limiteE->setFixedWidth(80);
  CajaDeLimite(limiteE, n_.CantidadFacturasEmitidas,
               [this](const std::string& t, long c) { n_.CantidadFacturasEmitidas_Editada(t, c); });
  limite->addWidget(limiteE);
  e->addLayout(limite);
  e->addWidget(Casilla(n_.InformeErrores, emitidas));
  e->addWidget(Casilla(n_.Check2, emitidas));
  auto* nota = Rotulo(n_.Label2.Caption, emitidas);
  // The note's text is fixed at build time; only its visibility follows the core.
  pintores_.push_back([nota, this] { nota->setVisible(n_.Label2.Visible); });
  e->addWidget(nota);
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(Q(n_.Option1[static_cast<size_t>(i)].Caption), emitidas);
    // Auto-exclusion is off so Qt never unchecks a button by itself. The core's ElegirOpcion
    // decides, and the painter shows each option's Value.
    r->setAutoExclusive(false);
    connect(r, &QRadioButton::clicked, this, [this, i] { Evento([this, i] { n_.ElegirOpcion(i); }); });
    pintores_.push_back([r, this, i] {
      r->setChecked(n_.Option1[static_cast<size_t>(i)].Value);
      r->setEnabled(n_.Option1[static_cast<size_t>(i)].Enabled);
    });
    e->addWidget(r);
  }
  e->addWidget(Casilla(n_.EmitidasAvisos, emitidas));
  e->addWidget(Casilla(n_.EmitidasErrores, emitidas));
  l->addWidget(emitidas);

  auto* recibidas = new QGroupBox(QStringLiteral("Facturas Recibidas"), p);
  auto* r = new QVBoxLayout(recibidas);
  r->addWidget(Casilla(n_.Checkmes, recibidas));
  auto* limiteR = new QHBoxLayout;
  limiteR->addWidget(Rotulo(n_.Label1_8.Caption, recibidas), 1);
  auto* cajaR = new CajaConTeclas([this](int& t) { Evento([this, &t] { n_.CantidadFacturas_KeyPress(t); }); }, recibidas,
                                  &n_.CantidadFacturas);
  cajaR->setObjectName(QStringLiteral("CantidadFacturas"));
  cajaR->setFixedWidth(80);
  CajaDeLimite(cajaR, n_.CantidadFacturas, [this](const std::string& t, long c) { n_.CantidadFacturas_Editada(t, c); });
  limiteR->addWidget(cajaR);
  r->addLayout(limiteR);
  // Options 3 and 4 live in the same n_.Option1 array as options 0 to 2; their painter syncs only
  // the checked state.
  for (int i = 3; i < 5; ++i) {
    auto* o = new QRadioButton(Q(n_.Option1[static_cast<size_t>(i)].Caption), recibidas);
    o->setAutoExclusive(false);
    connect(o, &QRadioButton::clicked, this, [this, i] { Evento([this, i] { n_.ElegirOpcion(i); }); });
    pintores_.push_back([o, this, i] { o->setChecked(n_.Option1[static_cast<size_t>(i)].Value); });
    r->addWidget(o);
  }
  auto* fechas = new QPushButton(QStringLiteral("Actualizar fecha registro contable en libro de impuestos en Velmorix"), recibidas);
  // Passes id 13 to Toolbar4_ButtonClick.
  connect(fechas, &QPushButton::clicked, this, [this] { Evento([this] { n_.Toolbar4_ButtonClick(13); }); });
  r->addWidget(fechas);
  l->addWidget(recibidas);
  l->addStretch(1);
  return p;
}

QWidget* VentanaConfiguracion::PanelAutomatica() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("ConfiguracionAutomatica"));
  // Column 0 holds n_.Libro and n_.DiasEnvio, column 1 the seven n_.Dias boxes, and column 2 the
  // hour and minute lists, n_.CorreoAviso and the password. Rows 8 to 10 span the width.
  auto* g = new QGridLayout(p);
  g->addWidget(Rotulo(n_.Label7[0].Caption, p), 0, 0);
  g->addWidget(Casilla(n_.Libro[0], p), 1, 0);
  g->addWidget(Casilla(n_.Libro[1], p), 2, 0);
  g->addWidget(Rotulo(n_.Label7[12].Caption, p), 3, 0);
  g->addWidget(Lista(n_.DiasEnvio, p, true), 4, 0);
  g->addWidget(Rotulo(n_.Label7[1].Caption, p), 0, 1);
  for (int i = 0; i < 7; ++i) g->addWidget(Casilla(n_.Dias[static_cast<size_t>(i)], p), 1 + i, 1);
  g->addWidget(Rotulo(n_.Label7[2].Caption, p), 0, 2);
  auto* hora = new QHBoxLayout;
  hora->addWidget(Lista(n_.Horas, p, false));
  hora->addWidget(Lista(n_.Minutos, p, false));
  g->addLayout(hora, 1, 2);
  g->addWidget(Rotulo(n_.Label7[4].Caption, p), 2, 2);
  g->addWidget(Caja(n_.CorreoAviso, p), 3, 2);
  g->addWidget(Rotulo(n_.Label7[11].Caption, p), 4, 2);
  // The password is checked when focus moves to another control of this window, and each edit is
  // stored in the core as typed. At most four characters fit.
  auto* clave = new CajaConFoco([this] { Evento([this] { n_.CONTRASENAVELMORIX_LostFocus(); }); }, p);
  clave->setEchoMode(QLineEdit::Password);
  clave->setMaxLength(4);
  clave->setObjectName(QStringLiteral("CONTRASENAVELMORIX"));
  connect(clave, &QLineEdit::textEdited, this,
          [this](const QString& t) { Evento([this, t] { n_.CONTRASENAVELMORIX.Poner(t.toStdString()); }); });
  pintores_.push_back([clave, this] {
    if (clave->text().toStdString() != n_.CONTRASENAVELMORIX.Text) clave->setText(Q(n_.CONTRASENAVELMORIX.Text));
    clave->setEnabled(n_.CONTRASENAVELMORIX.Enabled);
  });
  g->addWidget(clave, 5, 2);
  auto* aviso = Rotulo(n_.Label7[5].Caption, p);
  g->addWidget(aviso, 8, 0, 1, 3);
  auto* consentimiento = Rotulo(n_.Label7[6].Caption, p);
  g->addWidget(consentimiento, 9, 0, 1, 3);
  g->addWidget(Casilla(n_.Consentimiento, p), 10, 0, 1, 2);
  auto* estado = new QPushButton(p);
  estado->setObjectName(QStringLiteral("EstadoResidente"));
  connect(estado, &QPushButton::clicked, this, [this] {
    // The index passed is 1 when EstadoResidente[1] is visible, otherwise 0.
    Evento([this] { n_.EstadoResidente_Click(n_.EstadoResidente[1].Visible ? 1 : 0); });
  });
  pintores_.push_back([estado, this] {
    estado->setText(Q(n_.Label7_7.Caption));
    // Text and enabled state come from Label7_7, and the button is also disabled while
    // EstadoResidente[2] is visible.
    estado->setEnabled(n_.Label7_7.Enabled && !n_.EstadoResidente[2].Visible);
  });
  g->addWidget(estado, 10, 2);
  g->setRowStretch(11, 1);
  return p;
}

QWidget* VentanaConfiguracion::PanelTipos() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("ConfiguracionTipos"));
  auto* l = new QGridLayout(p);
  l->addWidget(Rotulo("Tipos de IVA/IGIC Especiales", p), 0, 0, 1, 3);
  for (int k = 0; k < 3; ++k) {
    // k selects one of the three lists, each shown as a QListWidget under its caption.
    ListaSeleccionMultiple& lista = n_.tipos.tiposigic(k);
    l->addWidget(Rotulo(lista.Caption, p), 1, k);
    auto* w = new QListWidget(p);
    // With MultiSelection, each plain click toggles one item without clearing the others.
    w->setSelectionMode(QAbstractItemView::MultiSelection);
    w->setMinimumHeight(160);
    connect(w, &QListWidget::itemClicked, this, [this, w, k](QListWidgetItem*) {
      Evento([this, w, k] {
        ListaSeleccionMultiple& lista = n_.tipos.tiposigic(k);
        // After a click, the whole selection is copied into the core, up to the shorter of the two
        // counts, before tiposigic_Click runs.
        for (int i = 0; i < w->count() && i < lista.ListCount(); ++i) lista.SetSelected(i, w->item(i)->isSelected());
        n_.tiposigic_Click(k);
      });
    });
    pintores_.push_back([w, this, k] {
      ListaSeleccionMultiple& lista = n_.tipos.tiposigic(k);
      // Items are rebuilt only when the count differs; the selection is then copied from the core
      // for every item.
      if (w->count() != lista.ListCount()) {
        w->clear();
        for (long i = 0; i < lista.ListCount(); ++i) w->addItem(Q(lista.List(i)));
      }
      for (long i = 0; i < lista.ListCount(); ++i) w->item(static_cast<int>(i))->setSelected(lista.Selected(i));
    });
    l->addWidget(w, 2, k);
  }
  l->setRowStretch(2, 1);
  return p;
}

QWidget* VentanaConfiguracion::PanelTrazabilidad() {
  auto* p = new QWidget;
  p->setObjectName(QStringLiteral("ConfiguracionTrazabilidad"));
  auto* l = new QVBoxLayout(p);
  auto* filtro = new QHBoxLayout;
  const char* rotulos[3] = {"Desde Fecha", "Hasta Fecha", "Filtro (Minimo 3 dígitos)"};
  for (int i = 0; i < 3; ++i) {
    filtro->addWidget(Rotulo(rotulos[i], p, false));
    // Without a core CajaTexto, this box ignores cursor and selection, so each key edits the end
    // of the core text. For example, "12" plus "3" gives "123", and a backspace then gives "12".
    // Backspace on empty text does nothing.
    auto* caja = new CajaConTeclas(
        [this, i](int& t) {
          Evento([this, i, &t] {
            n_.TbTraza_KeyPress(i);  // antes de la tecla, como el original
            config::CajaTexto& c = n_.TbTraza[static_cast<size_t>(i)];
            std::string texto = c.Text;
            if (t == 8) {
              // The text is converted to QString first, so the last character is removed rather
              // than the last UTF-8 byte.
              if (!texto.empty()) texto = Q(texto).chopped(1).toStdString();
            } else {
              texto += QString(QChar(t)).toStdString();
            }
            c.Poner(texto);
          });
        },
        p);
    caja->setMinimumWidth(i < 2 ? 80 : 120);
    // The text is rewritten on every paint, which also puts the cursor at the end.
    pintores_.push_back([caja, this, i] { caja->setText(Q(n_.TbTraza[static_cast<size_t>(i)].Text)); });
    filtro->addWidget(caja);
    if (i < 2) {
      auto* b = new QPushButton(QStringLiteral("?"), p);
      // The "?" buttons pass their index, 0 or 1; Aceptar passes 99 to the same handler.
      connect(b, &QPushButton::clicked, this, [this, i] { Evento([this, i] { n_.BtnTraza_Click(i); }); });
      filtro->addWidget(b);
    }
  }
  auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), p);
  connect(aceptar, &QPushButton::clicked, this, [this] { Evento([this] { n_.BtnTraza_Click(99); }); });
  filtro->addWidget(aceptar);
  // Each pair holds the id passed to TbCnf_ButtonClick and the button's text.
  for (auto [boton, texto] : {std::pair{25, "Ver por pantalla"}, {60, "Informe en Pdf"}, {104, "Informe en Excel"}}) {
    auto* b = new QPushButton(QString::fromUtf8(texto), p);
    const int id = boton;
    connect(b, &QPushButton::clicked, this, [this, id] { Evento([this, id] { n_.TbCnf_ButtonClick(id); }); });
    filtro->addWidget(b);
  }
  l->addLayout(filtro);
  auto* rejilla = new QTableWidget(p);
  rejilla->setObjectName(QStringLiteral("CFFx1"));
  rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rejilla->verticalHeader()->hide();
  pintores_.push_back([rejilla, this] {
    // Row 0 of celdas holds the headers, so the table shows Rows() - 1 rows (never fewer than 0),
    // and data row f goes to table row f - 1.
    const config::RejillaTraza& r = n_.CFFx1;
    rejilla->setColumnCount(static_cast<int>(r.Cols()));
    rejilla->setRowCount(std::max(0, static_cast<int>(r.Rows()) - 1));
    for (int c = 0; c < r.Cols(); ++c) {
      rejilla->setHorizontalHeaderItem(c, new QTableWidgetItem(Q(r.celdas[0][static_cast<size_t>(c)])));
      // Widths are in twips. A missing width counts as 1000 (66 px), zero hides the column, and a
      // positive width is divided by 15 and capped at 600 px: 1500 gives 100 px, and 12000 gives
      // 600.
      const int ancho = c < static_cast<int>(r.anchos.size()) ? r.anchos[static_cast<size_t>(c)] : 1000;
      rejilla->setColumnHidden(c, ancho == 0);
      if (ancho > 0) rejilla->setColumnWidth(c, std::min(600, ancho / 15));
    }
    for (int f = 1; f < r.Rows(); ++f)
      for (int c = 0; c < r.Cols(); ++c) {
        // Every cell is recreated on each paint and centred.
        auto* item = new QTableWidgetItem(Q(r.celdas[static_cast<size_t>(f)][static_cast<size_t>(c)]));
        item->setTextAlignment(Qt::AlignCenter);
        rejilla->setItem(f - 1, c, item);
      }
  });
  l->addWidget(rejilla, 1);
  return p;
}

void InstalarVentanaConfiguracion(QWidget* padre) {
  // The core asks for this window through the registered function. Each call builds a modal window
  // on the stack, blocks in exec until it closes, and destroys it on return, which clears the
  // progress callback.
  config::EstablecerVistaConfiguracion([padre](config::FrmConfig& n) {
    VentanaConfiguracion v(n, padre);
    v.exec();
  });
}

}  // namespace vistaqt
