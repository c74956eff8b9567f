// Ventana de consultas a la Agencia (ver VentanaConsultas.h).
#include "VentanaConsultas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vistaqt {

namespace {

using conciliacion::CajaFecha;
using conciliacion::PanelConsulta;

// Core sizes are in twips; dividing by 15 gives pixels at 96 dpi, so a core width of 9000 twips
// opens a window 600 pixels wide.
constexpr double kTwips = 15.0;  // twips por píxel a 96 ppp
// QPointer goes null by itself when the window is deleted (WA_DeleteOnClose), so Instalar builds a
// new window only when none is alive; closeEvent also clears it before the core is unloaded.
QPointer<VentanaConsultas> gAbierta;

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Cajas de texto y de fecha con fondo gris claro (224, 224, 224).
QLineEdit* Caja(const QString& nombre, int largo) {
  // The object name is what Pintar looks up with findChild when the core asks for focus, so it
  // must match the name the core uses in foco.
  auto* e = new QLineEdit;
  e->setObjectName(nombre);
  e->setMaxLength(largo);
  e->setStyleSheet(QStringLiteral("QLineEdit{background:rgb(224,224,224);}"));
  return e;
}

QComboBox* ListaElegir(const QString& nombre) {
  auto* c = new QComboBox;
  c->setObjectName(nombre);
  c->setEditable(false);
  c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  c->setMinimumContentsLength(6);
  return c;
}

// Items are rebuilt only when the count differs from the core list; otherwise only the text and
// index are set, and an index of -1 leaves nothing chosen.
void PintarLista(QComboBox* c, const ventana::Lista& l) {
  if (c->count() != static_cast<int>(l.elementos.size())) {
    c->clear();
    for (const std::string& e : l.elementos) c->addItem(Q(e));
  }
  // Only an editable combo (here the query selector) can show free text the core holds outside its
  // list.
  if (c->isEditable()) c->setEditText(Q(l.texto));
  c->setCurrentIndex(l.indice);
}

// Un rótulo encima de su campo.
QWidget* Rotulado(const QString& rotulo, QWidget* campo) {
  // Zero margins and 1-pixel spacing keep the label tight over its field, so several of these line
  // up in one row layout.
  auto* w = new QWidget;
  auto* v = new QVBoxLayout(w);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(1);
  v->addWidget(new QLabel(rotulo));
  v->addWidget(campo);
  return w;
}

// Un rótulo a la izquierda de su campo.
QWidget* EnFila(const QString& rotulo, QWidget* campo, int anchoRotulo) {
  auto* w = new QWidget;
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(0, 0, 0, 0);
  auto* l = new QLabel(rotulo);
  l->setFixedWidth(anchoRotulo);
  l->setWordWrap(true);
  // Un rótulo partido en dos líneas no se deja aplastar al encoger la ventana.
  l->setMinimumHeight(l->heightForWidth(anchoRotulo));
  h->addWidget(l);
  // The label has a fixed width and stretch 0, so every extra pixel of the row goes to the field.
  h->addWidget(campo, 1);
  return w;
}

}  // namespace

// Order matters: each Panel is bound to its core panel before CrearPanel reads it, and the final
// Pintar fills every control from the core.
VentanaConsultas::VentanaConsultas(conciliacion::Consultas& nucleo, QWidget* padre)
    : QWidget(padre, Qt::Window), n_(nucleo) {
  setWindowTitle(QStringLiteral("Consultas"));
  setAttribute(Qt::WA_DeleteOnClose);
  // The window opens at the core's size, converted from twips with kTwips.
  resize(static_cast<int>(n_.ancho / kTwips), static_cast<int>(n_.alto / kTwips));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 6, 6, 6);
  auto* arriba = new QHBoxLayout;
  arriba->addWidget(new QLabel(QStringLiteral("Seleccionar Consulta:")));
  selector_ = new QComboBox;
  selector_->setObjectName(QStringLiteral("SELECTORCONSULTA"));
  selector_->setEditable(true);
  // activated comes only from the user, not from setCurrentIndex in Pintar; the core list moves
  // first, and then its resulting text goes to the click handler.
  connect(selector_, &QComboBox::activated, this, [this](int i) {
    Evento([this, i] {
      n_.selector.Elegir(i);
      n_.SELECTORCONSULTA_Click(n_.selector.texto);
    });
  });
  arriba->addWidget(selector_, 1);
  v->addLayout(arriba);
  // Index 0 is always the issued panel and 1 the received one; CrearPanel dereferences p.nucleo at
  // once, so these lines must run before it.
  paneles_[0].nucleo = &n_.emitidas;
  paneles_[1].nucleo = &n_.recibidas;
  for (Panel& p : paneles_) v->addWidget(CrearPanel(p), 1);
  // A true value pushes one wait cursor; false pops overrides until none is left, so several
  // pushes are all undone by one call.
  n_.alCambiarPuntero = [](bool espera) {
    if (espera) QApplication::setOverrideCursor(Qt::WaitCursor);
    else while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  };
  Pintar();
}

VentanaConsultas::~VentanaConsultas() {
  // The hook is cleared only when ConsultasAbierta still returns this window's core; a different
  // open core or none is left untouched.
  if (conciliacion::Consultas* c = conciliacion::ConsultasAbierta(); c == &n_) c->alCambiarPuntero = nullptr;
}

// Every object name starts with EMITIDAS or RECIBIDAS, so one name from the core's foco reaches
// one control even though both panels have the same fields.
QFrame* VentanaConsultas::CrearPanel(Panel& p) {
  PanelConsulta& np = *p.nucleo;
  const bool em = np.emitidas;
  const QString pre = em ? QStringLiteral("EMITIDAS") : QStringLiteral("RECIBIDAS");
  p.marco = new QFrame;
  p.marco->setObjectName(pre);
  auto* v = new QVBoxLayout(p.marco);
  v->setContentsMargins(4, 2, 4, 4);
  v->setSpacing(5);

  // Titular, ejercicio y periodo en una fila, los rótulos encima.
  auto* fila = new QHBoxLayout;
  p.nifTitular = Caja(pre + "NIFTITULAR", 9);
  // Minimum width is the advance of a nine-character sample plus 16 pixels for the frame and
  // padding.
  p.nifTitular->setMinimumWidth(p.nifTitular->fontMetrics().horizontalAdvance(QStringLiteral("B12345674")) + 16);
  p.ejercicio = ListaElegir(pre + "EJERCICIO");
  p.periodo = ListaElegir(pre + "PERIODO");
  fila->addWidget(Rotulado(QStringLiteral("* NIF Titular"), p.nifTitular), 2);
  fila->addWidget(Rotulado(QStringLiteral("* Ejercicio "), p.ejercicio), 1);
  fila->addWidget(Rotulado(QStringLiteral("* Periodo "), p.periodo), 1);
  auto* obligatorios = new QLabel(QStringLiteral("* Campos Obligatorios"));
  obligatorios->setAlignment(Qt::AlignRight | Qt::AlignTop);
  fila->addWidget(obligatorios, 2, Qt::AlignTop);
  v->addLayout(fila);

  // Tipo de identificación.
  auto* marco = new QGroupBox(QStringLiteral("TIPO DE IDENTIFICACION (Opcional)"));
  marco->setObjectName(pre + "FRAME");
  marco->setToolTip(
      em ? QStringLiteral("Si el Tipo de Identificación es NIF se muestra el NIF del Destinatario. Si el Tipo de "
                          "Identificación es Otro se muestran Código País, Tipo de Identificación e Identificador "
                          "del Destinatario.")
         : QStringLiteral("Si el Tipo de Identificación es NIF se muestra NIF Factura Emisor. Si el Tipo de "
                          "Identificación es Otro se muestran Código País, Tipo de Identificación e Identificador "
                          "Factura Emisor."));
  auto* vm = new QVBoxLayout(marco);
  vm->setSpacing(4);
  auto* opciones = new QHBoxLayout;
  // Button ids 0 and 1 are the values the core keeps in tipo, and PintarPanel checks a button by
  // that id.
  p.tipo = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    auto* r = new QRadioButton(i == 0 ? QStringLiteral("NIF") : QStringLiteral("Otro"));
    r->setObjectName(pre + "TIPO" + QString::number(i));
    p.tipo->addButton(r, i);
    opciones->addWidget(r);
  }
  opciones->addStretch();
  vm->addLayout(opciones);
  // The core decides which rows apply to the chosen type; the repaint after the event shows or
  // hides them through nifVisible and otroVisible.
  connect(p.tipo, &QButtonGroup::idClicked, this, [this, &np](int i) { Evento([this, &np, i] { n_.TIPO_Click(np, i); }); });
  // One fixed label width, so the NIF, name, country, type and identifier rows line up.
  constexpr int kRotulo = 175;
  p.nif = Caja(em ? pre + "NIFDESTINATARIO" : pre + "NIFEMISOR", 9);
  p.nombre = Caja(em ? pre + "NOMBREDESTINATARIO" : pre + "NOMBREEMISOR", 120);
  p.paises = ListaElegir(pre + "PAISES");
  p.tipos = ListaElegir(pre + "TIPOIDENTIFICACION");
  p.identificador = Caja(em ? pre + "IDDESTINATARIO" : pre + "IDEMISOR", 20);
  p.filaNif = EnFila(em ? QStringLiteral("NIF Destinatario ") : QStringLiteral("NIF Emisor "), p.nif, kRotulo);
  vm->addWidget(p.filaNif);
  vm->addWidget(EnFila(em ? QStringLiteral("* Nombre o Razón Social Destinatario ")
                          : QStringLiteral("* Nombre o Razón Social Factura Emisor "),
                       p.nombre, kRotulo));
  // The country, type and identifier rows are kept apart so PintarPanel can show or hide them
  // together as the "Otro" group.
  p.filaPais = EnFila(em ? QStringLiteral("*Código Pais Destinatario ") : QStringLiteral("* Código País Emisor "),
                      p.paises, kRotulo);
  p.filaTipo = EnFila(em ? QStringLiteral("* Tipo Identificación Destinatario ")
                         : QStringLiteral("*Tipo de Identificación Emisor "),
                      p.tipos, kRotulo);
  p.filaId = EnFila(em ? QStringLiteral("* Identificador Destinatario ") : QStringLiteral("* Identificador Emisor"),
                    p.identificador, kRotulo);
  for (QWidget* w : {p.filaPais, p.filaTipo, p.filaId}) vm->addWidget(w);
  v->addWidget(marco);

  // Factura y fechas.
  p.serie = Caja(pre + "NSERIEFACTURA", 60);
  v->addWidget(EnFila(QStringLiteral("Nº Serie + Nº Factura "), p.serie, 130));
  const char* nombresFecha[] = {"FECHAEXPEDICION", "FECHAPRESENTACIONDESDE", "FECHAPRESENTACIONHASTA",
                                "FECHACUADREDESDE", "FECHACUADREHASTA"};
  // This window filters each date box, so typed characters go through the core's mask logic in
  // eventFilter rather than straight into the box.
  for (int i = 0; i < conciliacion::kCajasFecha; ++i) {
    p.fechas[static_cast<size_t>(i)] = Caja(pre + nombresFecha[i], 9);
    p.fechas[static_cast<size_t>(i)]->installEventFilter(this);
  }
  auto* expedicion = new QHBoxLayout;
  expedicion->addWidget(EnFila(QStringLiteral("Fecha Expedición "), p.fechas[0], 130));
  expedicion->addStretch();
  v->addLayout(expedicion);
  auto* rejilla = new QGridLayout;
  rejilla->addWidget(EnFila(QStringLiteral("Fecha Presentación Desde "), p.fechas[1], 130), 0, 0);
  rejilla->addWidget(EnFila(QStringLiteral("Fecha Presentación Hasta"), p.fechas[2], 90), 0, 1);
  rejilla->addWidget(EnFila(QStringLiteral("Fecha Cuadre Desde "), p.fechas[3], 130), 1, 0);
  rejilla->addWidget(EnFila(QStringLiteral("Fecha Cuadre Hasta "), p.fechas[4], 90), 1, 1);
  p.modificada = ListaElegir(pre + "FACTURAMODIFICADA");
  p.cuadre = ListaElegir(pre + "ESTADOCUADRE");
  rejilla->addWidget(Rotulado(QStringLiteral("Factura Modificada "), p.modificada), 2, 0);
  rejilla->addWidget(Rotulado(QStringLiteral("Estado Cuadre "), p.cuadre), 2, 1);
  v->addLayout(rejilla);
  v->addStretch();

  auto* botones = new QHBoxLayout;
  auto* buscar = new QPushButton(QStringLiteral("Buscar"));
  buscar->setObjectName(em ? QStringLiteral("EMITIDASBUSCAR") : QStringLiteral("RECIBIDABUSCAR"));
  buscar->setToolTip(QStringLiteral("Establezca los datos que determinarán la consulta y pulse 'Buscar'"));
  auto* limpiar = new QPushButton(QStringLiteral("Limpiar"));
  limpiar->setObjectName(pre + "LIMPIAR");
  limpiar->setToolTip(QStringLiteral("Limpiar los recuadros rellenados y opciones seleccionadas"));
  botones->addStretch();
  botones->addWidget(buscar);
  botones->addWidget(limpiar);
  botones->addStretch();
  v->addLayout(botones);
  // em is captured by value and picks which search handler runs.
  connect(buscar, &QPushButton::clicked, this, [this, em] {
    Evento([this, em] { em ? n_.EMITIDASBUSCAR_Click() : n_.RECIBIDABUSCAR_Click(); });
  });
  connect(limpiar, &QPushButton::clicked, this, [this, &np] { Evento([this, &np] { n_.LIMPIAR_Click(np); }); });

  // Lo escrito y lo elegido va al núcleo tal cual.
  for (auto [caja, destino] : Textos(p))
    connect(caja, &QLineEdit::textEdited, this, [this, destino](const QString& t) {
      // textEdited fires only on user typing, never on setText, and the text goes into the core
      // without Evento, so a keystroke does not trigger a full repaint.
      if (!pintando_) *destino = t.toStdString();
    });
  for (auto [combo, l] : Listas(p))
    connect(combo, &QComboBox::activated, this, [this, l](int i) { Evento([l, i] { l->Elegir(i); }); });
  return p.marco;
}

// The pairs are built anew on each call: five text boxes, then each date box tied to the texto of
// the masked box at the same index in the core.
std::vector<std::pair<QLineEdit*, std::string*>> VentanaConsultas::Textos(Panel& p) {
  PanelConsulta& n = *p.nucleo;
  std::vector<std::pair<QLineEdit*, std::string*>> v = {
      {p.nifTitular, &n.nifTitular}, {p.nif, &n.nif}, {p.nombre, &n.nombre}, {p.identificador, &n.identificador},
      {p.serie, &n.serieFactura}};
  for (size_t i = 0; i < p.fechas.size(); ++i) v.emplace_back(p.fechas[i], &n.fechas[i].texto);
  return v;
}

// Six combos, each tied to the core list it shows and updates.
std::vector<std::pair<QComboBox*, ventana::Lista*>> VentanaConsultas::Listas(Panel& p) {
  PanelConsulta& n = *p.nucleo;
  return {{p.ejercicio, &n.ejercicio},   {p.periodo, &n.periodo},           {p.paises, &n.paises},
          {p.tipos, &n.tiposIdentificacion}, {p.modificada, &n.facturaModificada}, {p.cuadre, &n.estadoCuadre}};
}

void VentanaConsultas::Evento(const std::function<void()>& f) {
  // Signals raised by Pintar's own setText and setCurrentIndex arrive here with pintando_ set and
  // are dropped, so a repaint never feeds back into the core.
  if (pintando_) return;
  f();
  Pintar();
}

// pintando_ covers the whole repaint; a focus request is used once: the control is found by the
// name in foco, and foco is then cleared even when no child has that name.
void VentanaConsultas::Pintar() {
  pintando_ = true;
  PintarLista(selector_, n_.selector);
  for (Panel& p : paneles_) PintarPanel(p);
  if (!n_.foco.empty()) {
    if (auto* w = findChild<QWidget*>(Q(n_.foco))) w->setFocus();
    n_.foco.clear();
  }
  pintando_ = false;
}

void VentanaConsultas::PintarPanel(Panel& p) {
  const PanelConsulta& np = *p.nucleo;
  // setText runs only when the text differs, so a box that already matches keeps its cursor and
  // selection.
  p.marco->setVisible(np.visible);
  for (auto [caja, valor] : Textos(p))
    if (caja->text().toStdString() != *valor) caja->setText(Q(*valor));
  for (auto [combo, l] : Listas(p)) PintarLista(combo, *l);
  // button() is null for any tipo other than 0 or 1, and then no radio changes.
  if (QAbstractButton* b = p.tipo->button(np.tipo)) b->setChecked(true);
  p.filaNif->setVisible(np.nifVisible);
  for (QWidget* w : {p.filaPais, p.filaTipo, p.filaId}) w->setVisible(np.otroVisible);
}

// Only key presses in date boxes are taken; Backspace becomes 8 and a printable ASCII character
// becomes its code (typing '5' gives 53), while anything else goes to the box unchanged.
bool VentanaConsultas::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::KeyPress) return QWidget::eventFilter(objeto, evento);
  for (Panel& p : paneles_)
    for (int i = 0; i < conciliacion::kCajasFecha; ++i) {
      QLineEdit* e = p.fechas[static_cast<size_t>(i)];
      if (objeto != e) continue;
      const auto* k = static_cast<QKeyEvent*>(evento);
      // Las teclas de mover (flechas, Inicio, Supr, tabulador) son de la caja; las que escriben,
      // del filtro del núcleo.
      int tecla = k->key() == Qt::Key_Backspace ? 8 : 0;
      if (tecla == 0 && k->text().size() == 1 && k->text()[0].unicode() >= 32 && k->text()[0].unicode() < 127)
        tecla = k->text()[0].unicode();
      if (tecla == 0) return QWidget::eventFilter(objeto, evento);
      // The box's text and selection are copied into the core before FECHA_KeyPress, so the mask
      // logic works on what is on screen.
      CajaConMascara& c = p.nucleo->fechas[static_cast<size_t>(i)];
      c.texto = e->text().toStdString();
      // With no selection the start is the cursor and the length 0: a cursor after "12/" gives
      // selInicio 3, selLargo 0.
      c.selInicio = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
      c.selLargo = e->hasSelectedText() ? e->selectedText().size() : 0;
      n_.FECHA_KeyPress(*p.nucleo, i, tecla);
      // The core's result is written back under pintando_; returning true keeps QLineEdit from
      // also inserting the key.
      pintando_ = true;
      e->setText(Q(c.texto));
      e->setCursorPosition(static_cast<int>(c.selInicio));
      pintando_ = false;
      return true;
    }
  return QWidget::eventFilter(objeto, evento);
}

void VentanaConsultas::closeEvent(QCloseEvent* e) {
  e->accept();
  // gAbierta is cleared before the core is unloaded, so a new show request after this builds a
  // fresh window for the reloaded core.
  gAbierta = nullptr;
  // El núcleo se descarga al cerrar; abrir otra vez lo carga de nuevo.
  QWidget::closeEvent(e);
  conciliacion::CerrarConsultas();
}

// Null when no consultas window is alive.
VentanaConsultas* VentanaConsultas::Abierta() { return gAbierta.data(); }

void VentanaConsultas::Instalar(QWidget* padre) {
  // The callback reuses the live window and ignores the new core reference in that case; otherwise
  // it builds a window on that core, then shows, raises and activates it.
  conciliacion::AlMostrarConsultas([padre](conciliacion::Consultas& c) {
    if (!gAbierta) gAbierta = new VentanaConsultas(c, padre);
    gAbierta->show();
    gAbierta->raise();
    gAbierta->activateWindow();
  });
}

}  // namespace vistaqt
