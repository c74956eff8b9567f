// Ventana de conciliación en Qt (ver VentanaConciliacion.h).
#include "VentanaConciliacion.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "VentanaPrincipal.h"  // kTwipsPorPixel

namespace vistaqt {

namespace {

// Reads the std::string as UTF-8, which is what QString::fromStdString expects.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Rótulo corto de cada botón de las barras (el texto de ayuda va en su consejo).
QString RotuloBoton(int id) {
  // Any id without a case here shows its bare number as the label, so a button added to the core
  // still appears.
  switch (id) {
    case 17: return QStringLiteral("Marcar/Desmarcar");
    case 76: return QStringLiteral("Ajustar periodo");
    case 90: return QStringLiteral("Conciliar");
    case 25: return QStringLiteral("Imprimir");
    case 13: return QStringLiteral("Importar");
    default: return QString::number(id);
  }
}

}  // namespace

// The window only mirrors the core. Widgets are built from the core's current state, each user
// action is forwarded to it, and Pintar copies the core's state back. Only a reference is kept, so
// the core object must outlive the dialog.
VentanaConciliacion::VentanaConciliacion(conciliacion::CambiosFra& nucleo, QWidget* padre) : QDialog(padre), n_(nucleo) {
  setWindowTitle(Q(conciliacion::kTituloCambiosFra));
  setModal(true);
  setMinimumSize(760, 520);
  resize(1100, 700);
  auto* v = new QVBoxLayout(this);

  // Libro, periodo, ejercicio, comunicación y los filtros de la consulta.
  auto* filtros = new QGridLayout;
  const char* rotulosCombo[4] = {"Libro", "Periodo", "Ejercicio", "Comunic."};
  for (int i = 0; i < 4; ++i) {
    auto* c = new QComboBox;
    // Each combo gets an indexed object name, Combo1_0 to Combo1_3, that matches its slot in
    // n_.Combo1, so it can be found by name.
    c->setObjectName(QStringLiteral("Combo1_%1").arg(i));
    combos_[static_cast<size_t>(i)] = c;
    filtros->addWidget(new QLabel(QString::fromUtf8(rotulosCombo[i])), 0, 2 * i);
    filtros->addWidget(c, 0, 2 * i + 1);
    // activated fires only when the user chooses an item, not when Pintar sets the index, so
    // repainting never feeds a choice back to the core.
    connect(c, qOverload<int>(&QComboBox::activated), this,
            [this, i](int k) { Evento([this, i, k] { n_.Combo1[static_cast<size_t>(i)].Elegir(k); }); });
  }
  const char* rotulosCaja[3] = {"N Factura Emisor", "Fecha Factura", "NIF Emisor"};
  for (int i = 0; i < 3; ++i) {
    auto* e = new QLineEdit;
    e->setObjectName(QStringLiteral("Text1_%1").arg(i));
    cajas_[static_cast<size_t>(i)] = e;
    filtros->addWidget(new QLabel(QString::fromUtf8(rotulosCaja[i])), 1, 2 * i);
    // Only the date box (index 1) gets the "?" button and the key filter that applies the date
    // mask.
    if (i == 1) {
      auto* fila = new QHBoxLayout;
      fila->addWidget(e);
      auto* fecha = new QPushButton(QStringLiteral("?"));
      fecha->setObjectName(QStringLiteral("Command2"));
      fecha->setFixedWidth(28);
      connect(fecha, &QPushButton::clicked, this, [this] { Evento([this] { n_.Command2_Click(); }); });
      fila->addWidget(fecha);
      filtros->addLayout(fila, 1, 2 * i + 1);
      e->installEventFilter(this);
    } else {
      filtros->addWidget(e, 1, 2 * i + 1);
    }
    // Typed text goes straight into the core with no repaint. setText does not emit textEdited, so
    // the text Pintar writes is not echoed back.
    connect(e, &QLineEdit::textEdited, this, [this, i](const QString& t) { n_.Text1[static_cast<size_t>(i)] = t.toStdString(); });
  }
  v->addLayout(filtros);

  // Opciones que se muestran (nada las lee) y las dos barras.
  auto* opciones = new QHBoxLayout;
  auto* aConciliar = new QGroupBox(QStringLiteral("A Conciliar:"));
  auto* ac = new QVBoxLayout(aConciliar);
  auto* grupoConciliar = new QButtonGroup(this);
  const char* textosConciliar[3] = {"Ambas Conciliaciones", "Sólo Registros en Velmorix vs AEAT", "Sólo Registros en AEAT vs Velmorix"};
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(textosConciliar[i]));
    // Buttons start checked from the core. Afterwards idClicked writes the new choice into
    // n_.Conciliar without calling Evento, so nothing is repainted.
    r->setChecked(i == n_.Conciliar);
    grupoConciliar->addButton(r, i);
    ac->addWidget(r);
  }
  connect(grupoConciliar, &QButtonGroup::idClicked, this, [this](int i) { n_.Conciliar = i; });
  auto* filtrar = new QGroupBox(QStringLiteral("Filtrar Facturas por:"));
  auto* fv = new QVBoxLayout(filtrar);
  auto* cuotas = new QCheckBox(QStringLiteral("Comprobar Cuotas"));
  // The initial state is set before toggled is connected, so setting it here does not write back
  // to the core.
  cuotas->setChecked(n_.Check1);
  connect(cuotas, &QCheckBox::toggled, this, [this](bool b) { n_.Check1 = b; });
  fv->addWidget(cuotas);
  auto* grupoTipo = new QButtonGroup(this);
  const char* textosTipo[2] = {"Por Nº Factura Extendida", "Por Nº Factura Corta"};
  for (int i = 0; i < 2; ++i) {
    auto* r = new QRadioButton(QString::fromUtf8(textosTipo[i]));
    r->setChecked(i == n_.Tipo);
    grupoTipo->addButton(r, i);
    fv->addWidget(r);
  }
  connect(grupoTipo, &QButtonGroup::idClicked, this, [this](int i) { n_.Tipo = i; });
  opciones->addWidget(aConciliar);
  opciones->addWidget(filtrar);
  auto* barras = new QVBoxLayout;
  for (int b = 0; b < 2; ++b) {
    auto* barra = new QToolBar;
    barra->setObjectName(QStringLiteral("Toolbar1_%1").arg(b));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // There is one toolbar per entry of n_.Toolbar1. Each button takes the core's help text as its
    // tooltip and its id in its object name.
    for (const conciliacion::BotonConciliacion& boton : n_.Toolbar1[static_cast<size_t>(b)]) {
      QAction* a = barra->addAction(RotuloBoton(boton.id));
      a->setToolTip(Q(boton.consejo));
      a->setObjectName(QStringLiteral("Boton_%1").arg(boton.id));
      // The id is copied out of the loop element so the lambda does not refer to the core's button
      // after the loop ends.
      const int16_t id = boton.id;
      connect(a, &QAction::triggered, this, [this, b, id] { Evento([this, b, id] { n_.Toolbar1_ButtonClick(b, id); }); });
    }
    barras->addWidget(barra);
  }
  barras->addStretch();
  opciones->addLayout(barras);
  opciones->addStretch();
  v->addLayout(opciones);

  // Las dos listas con sus rótulos; la del libro lleva casillas.
  const char* rotulosLista[2] = {conciliacion::kRotuloListView1, conciliacion::kRotuloListView2};
  for (int i = 0; i < 2; ++i) {
    auto* rotulo = new QLabel(QString::fromUtf8(rotulosLista[i]));
    rotulo->setStyleSheet(QStringLiteral("font-weight:bold;color:#1d3557;"));
    v->addWidget(rotulo);
    auto* l = new QTreeWidget;
    l->setObjectName(QStringLiteral("ListView%1").arg(i + 1));
    l->setRootIsDecorated(false);
    l->setAlternatingRowColors(true);
    l->setUniformRowHeights(true);
    const auto& columnas = (i == 0 ? n_.ListView1 : n_.ListView2).columnas;
    QStringList cabeceras;
    for (const std::string& c : columnas) cabeceras << Q(c);
    l->setHeaderLabels(cabeceras);
    if (i == 0) {
      l->setColumnHidden(7, true);  // IDSSI
      connect(l, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int columna) {
        // Two kinds of change are ignored: those made while Pintar rebuilds the list, and those to
        // any column but the check column. The row index is checked against marcadas before
        // writing, so a stale item cannot write out of range.
        if (pintando_ || columna != 0) return;
        const int fila = listas_[0]->indexOfTopLevelItem(item);
        if (fila >= 0 && static_cast<size_t>(fila) < n_.ListView1.marcadas.size())
          n_.ListView1.marcadas[static_cast<size_t>(fila)] = item->checkState(0) == Qt::Checked;
      });
    }
    listas_[static_cast<size_t>(i)] = l;
    v->addWidget(l, 1);
  }

  // Paso en curso, indicador y botones.
  auto* estado = new QHBoxLayout;
  conciliando_ = new QLabel;
  conciliando_->setObjectName(QStringLiteral("Conciliando"));
  estado->addWidget(conciliando_, 1);
  progreso_ = new QProgressBar;
  progreso_->setObjectName(QStringLiteral("Picture1"));
  progreso_->setRange(0, 100);
  progreso_->setFixedWidth(220);
  estado->addWidget(progreso_);
  v->addLayout(estado);
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  auto* preparar = new QPushButton(QStringLiteral("&Preparar Documentos seleccionados para su presentación"));
  preparar->setObjectName(QStringLiteral("Command1_0"));
  // Preparar goes through Evento, so the core's result is repainted at once.
  connect(preparar, &QPushButton::clicked, this, [this] { Evento([this] { n_.Command1_Click(0); }); });
  auto* salir = new QPushButton(QStringLiteral("&Salir sin cambios"));
  salir->setObjectName(QStringLiteral("Command1_1"));
  // Salir calls the core directly and closes the dialog only if the core has set cerrada.
  // Otherwise the window stays open and is not repainted.
  connect(salir, &QPushButton::clicked, this, [this] {
    n_.Command1_Click(1);
    if (n_.cerrada) accept();
  });
  pie->addWidget(preparar);
  pie->addWidget(salir);
  v->addLayout(pie);

  // El núcleo avisa en los puntos en que deja pasar los eventos.
  n_.alRepintar = [this] {
    Pintar();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // First paint, so the widgets show the core's state before the dialog appears.
  Pintar();
}

VentanaConciliacion::~VentanaConciliacion() {
  // The core outlives the window, so its callback is cleared to stop it calling into a destroyed
  // dialog. Any wait cursors left on the stack by Pintar are popped as well.
  n_.alRepintar = nullptr;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

// Every forwarded action follows the same order: the core handles it, then the whole window is
// repainted from the core.
void VentanaConciliacion::Evento(const std::function<void()>& f) {
  f();
  Pintar();
}

// The list is rebuilt from scratch on every paint, so rows and checks always match the core. For
// the book list (i == 0), marcadas must have at least as many entries as filas. Items get their
// check state before they are added to the tree.
void VentanaConciliacion::PintarLista(int i) {
  const conciliacion::ListaIncidencias& l = i == 0 ? n_.ListView1 : n_.ListView2;
  QTreeWidget* w = listas_[static_cast<size_t>(i)];
  w->clear();
  QList<QTreeWidgetItem*> items;
  for (size_t f = 0; f < l.filas.size(); ++f) {
    auto* item = new QTreeWidgetItem;
    for (size_t c = 0; c < l.filas[f].size(); ++c) item->setText(static_cast<int>(c), Q(l.filas[f][c]));
    if (i == 0) item->setCheckState(0, l.marcadas[f] ? Qt::Checked : Qt::Unchecked);
    items << item;
  }
  w->addTopLevelItems(items);
}

// The core computes column widths in twips from the available width. The viewport width in pixels
// is multiplied by kTwipsPorPixel, and each returned width is divided back and truncated to whole
// pixels. A width of zero or less leaves that column as it was.
void VentanaConciliacion::Anchos() {
  for (int i = 0; i < 2; ++i) {
    QTreeWidget* w = listas_[static_cast<size_t>(i)];
    const double ancho = w->viewport()->width() * kTwipsPorPixel;
    const auto anchos = i == 0 ? conciliacion::CambiosFra::AnchosListView1(ancho)
                               : conciliacion::CambiosFra::AnchosListView2(ancho);
    for (size_t c = 0; c < anchos.size(); ++c)
      if (anchos[c] > 0) w->setColumnWidth(static_cast<int>(c), static_cast<int>(anchos[c] / kTwipsPorPixel));
  }
}

void VentanaConciliacion::Pintar() {
  // pintando_ marks the repaint so the itemChanged handler ignores check changes caused by
  // rebuilding the list.
  pintando_ = true;
  for (size_t i = 0; i < combos_.size(); ++i) {
    const ventana::Lista& l = n_.Combo1[i];
    QComboBox* c = combos_[i];
    // Combo items are rebuilt only when their count differs from the core's list. With the same
    // count, only the selected index is updated.
    if (c->count() != static_cast<int>(l.elementos.size())) {
      c->clear();
      for (const std::string& e : l.elementos) c->addItem(Q(e));
    }
    c->setCurrentIndex(l.indice);
  }
  // Text is rewritten only when it differs, so the repaint after each action does not move the
  // user's cursor.
  for (size_t i = 0; i < cajas_.size(); ++i)
    if (cajas_[i]->text().toStdString() != n_.Text1[i]) cajas_[i]->setText(Q(n_.Text1[i]));
  PintarLista(0);
  PintarLista(1);
  conciliando_->setText(Q(n_.Conciliando));
  progreso_->setTextVisible(!n_.Picture1.vacio);
  // A non-empty meter shows its percentage clamped to 0..100, so 130 shows as 100. An empty meter
  // shows 0 with no text.
  progreso_->setValue(n_.Picture1.vacio ? 0 : std::clamp(n_.Picture1.porcentaje, 0, 100));
  // The wait cursor is pushed once while the core asks for it. When the core stops asking, every
  // override on the stack is popped, including any pushed elsewhere.
  if (n_.relojDeArena && !QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!n_.relojDeArena)
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  pintando_ = false;
}

void VentanaConciliacion::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F12) {
    const Qt::KeyboardModifiers m = e->modifiers();
    // Modifiers are packed as a bit mask: Shift is 1, Ctrl 2 and Alt 4. For example,
    // Ctrl+Shift+F12 sends 3.
    const int shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
    Evento([this, shift] { n_.Form_KeyDown(123, shift); });
    return;
  }
  // Every other key keeps the dialog's default handling.
  QDialog::keyPressEvent(e);
}

void VentanaConciliacion::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Anchos();
}

void VentanaConciliacion::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Anchos();
}

void VentanaConciliacion::closeEvent(QCloseEvent* e) {
  // The core is marked closed on any close of the window, before the base handler runs.
  n_.cerrada = true;
  QDialog::closeEvent(e);
}

// La máscara de fecha de "Fecha Factura": el núcleo decide la tecla y la caja la escribe.
bool VentanaConciliacion::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == cajas_[1] && evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    const QString t = k->text();
    // Only single printable characters go through the mask. Backspace, control characters and keys
    // with no text reach the QLineEdit normally, and the resulting edit still reaches the core
    // through textEdited.
    if (t.size() != 1 || k->key() == Qt::Key_Backspace || t.at(0).unicode() < 32) return false;
    QLineEdit* e = cajas_[1];
    // The box state passed to the core is the text, the selection start (or the cursor when
    // nothing is selected) and the selection length.
    CajaConMascara caja{e->text().toStdString(), e->hasSelectedText() ? e->selectionStart() : e->cursorPosition(),
                        e->hasSelectedText() ? static_cast<long>(e->selectedText().size()) : 0};
    // Characters above 255 are passed as 0. The core may change or clear the key, and AplicarTecla
    // writes it into the box only if it is non-zero.
    int tecla = t.at(0).unicode() < 256 ? t.at(0).unicode() : 0;
    n_.Text1_KeyPress(1, caja, tecla);
    if (tecla != 0) AplicarTecla(caja, tecla);
    n_.Text1[1] = caja.texto;
    e->setText(Q(caja.texto));
    e->setCursorPosition(static_cast<int>(caja.selInicio));
    // Returning true consumes the key so QLineEdit does not insert it a second time. The text and
    // cursor come only from the core's result.
    return true;
  }
  return QDialog::eventFilter(objeto, evento);
}

}  // namespace vistaqt
