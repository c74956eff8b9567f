// Puerto de interfaz con Qt (ver UiQt.h).
#include "UiQt.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTranslator>
#include <QVBoxLayout>

#include "hostreports/ListadoPdf.h"
#include "ui/Escritorio.h"
#include "vb/VbError.h"

namespace ui {

namespace {

// Q and S convert between std::string and QString through UTF-8, which is how Qt's fromStdString
// and toStdString work.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
// Los textos del programa llevan CR LF: Qt sólo quiere LF.
QString Lineas(const std::string& s) { return Q(s).replace("\r\n", "\n"); }

// Rótulos en español de los botones estándar (Qt los pone en inglés sin traducciones cargadas).
const std::vector<std::pair<QDialogButtonBox::StandardButton, const char*>>& RotulosBotones() {
  // The table is a function-local static, so it is built on the first call only and both EnEspanol
  // overloads share it.
  static const std::vector<std::pair<QDialogButtonBox::StandardButton, const char*>> r = {
      {QDialogButtonBox::Ok, "Aceptar"},   {QDialogButtonBox::Cancel, "Cancelar"},
      {QDialogButtonBox::Yes, "Sí"},       {QDialogButtonBox::No, "No"},
      {QDialogButtonBox::Abort, "Anular"}, {QDialogButtonBox::Retry, "Reintentar"},
      {QDialogButtonBox::Ignore, "Omitir"}, {QDialogButtonBox::Close, "Cerrar"}};
  return r;
}

// QDialogButtonBox::button returns null for a standard button the box does not hold, so only the
// buttons actually present are relabelled and this is fine to call on any box.
void EnEspanol(QDialogButtonBox* caja) {
  for (const auto& [boton, rotulo] : RotulosBotones())
    if (QPushButton* b = caja->button(boton)) b->setText(QString::fromUtf8(rotulo));
}

// The table holds QDialogButtonBox values, and the cast reuses them for QMessageBox. This works
// because Qt gives the standard buttons of both classes the same enum values.
void EnEspanol(QMessageBox& m) {
  for (const auto& [boton, rotulo] : RotulosBotones())
    if (QAbstractButton* b = m.button(static_cast<QMessageBox::StandardButton>(boton)))
      b->setText(QString::fromUtf8(rotulo));
}

// Una línea de texto pedida con los botones en español.
QString PedirTexto(QWidget* padre, const QString& etiqueta, QLineEdit::EchoMode modo, const QString& inicial, bool* ok) {
  // The dialog is modal and lives on the stack. The text is returned even on Cancel, so callers
  // must check *ok before using it.
  QInputDialog d(padre);
  d.setWindowTitle(QStringLiteral("Velmorix SII"));
  d.setLabelText(etiqueta);
  d.setTextEchoMode(modo);
  d.setTextValue(inicial);
  d.setOkButtonText(QStringLiteral("Aceptar"));
  d.setCancelButtonText(QStringLiteral("Cancelar"));
  *ok = d.exec() == QDialog::Accepted;
  return d.textValue();
}

// Botones Aceptar y Cancelar que cierran el diálogo.
QDialogButtonBox* AceptarCancelar(QDialog& d) {
  // The box is created without a parent. It becomes a child of d when the caller adds it to a
  // layout installed on d.
  auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EnEspanol(botones);
  QObject::connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  return botones;
}

// Cabeceras de las columnas de la vista de detalle del diálogo de ficheros.
class CabecerasEnEspanol : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;
  // Only the horizontal display headers of the first four columns are replaced, for example
  // section 1 gives "Tamaño". Every other role, orientation or section passes through to the
  // source model.
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
    static const char* const kColumnas[] = {"Nombre", "Tamaño", "Tipo", "Fecha de modificación"};
    if (orientacion == Qt::Horizontal && rol == Qt::DisplayRole && seccion >= 0 && seccion < 4)
      return QString::fromUtf8(kColumnas[seccion]);
    return QIdentityProxyModel::headerData(seccion, orientacion, rol);
  }
};

}  // namespace

// The message box constants (vbCritical, vbYesNo, vbOK…) are translated to QMessageBox icons and
// buttons, and the pressed button is translated back.
Respuesta UiQt::MsgBox(const Caja& caja) {
  QMessageBox m(padre_);
  m.setWindowTitle(caja.titulo.empty() ? QStringLiteral("VelmorixSII") : Q(caja.titulo));
  m.setText(Lineas(caja.texto));
  // El texto se puede seleccionar y copiar (una dirección que no se pudo abrir, un error).
  m.setTextInteractionFlags(Qt::TextSelectableByMouse);
  switch (caja.icono) {
    case vbCritical: m.setIcon(QMessageBox::Critical); break;
    case vbQuestion: m.setIcon(QMessageBox::Question); break;
    case vbExclamation: m.setIcon(QMessageBox::Warning); break;
    case vbInformation: m.setIcon(QMessageBox::Information); break;
    default: m.setIcon(QMessageBox::NoIcon); break;
  }
  struct Boton {
    QMessageBox::StandardButton qt;
    Respuesta r;
  };
  std::vector<Boton> botones;
  switch (caja.botones) {
    case vbOKCancel: botones = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
      botones = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
      break;
    case vbYesNoCancel: botones = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNo: botones = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: botones = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: botones = {{QMessageBox::Ok, vbOK}}; break;
  }
  QMessageBox::StandardButtons todos;
  for (const Boton& b : botones) todos |= b.qt;
  m.setStandardButtons(todos);
  EnEspanol(m);
  // botonDefecto counts from 1, and values of 0 or less count as 1. For example, vbYesNoCancel
  // with botonDefecto 3 gives index 2, so Cancel is the default. A value of 5 gives index 4, which
  // is out of range, so no default button is set.
  const size_t defecto = static_cast<size_t>(std::max(1, caja.botonDefecto)) - 1;
  if (defecto < botones.size()) m.setDefaultButton(botones[defecto].qt);
  // exec returns the StandardButton value of the button pressed, and this is compared against each
  // button's qt value.
  const int pulsado = m.exec();
  for (const Boton& b : botones)
    if (pulsado == b.qt) return b.r;
  // Cerrar la caja con Esc o la cruz: la respuesta de cancelar, o la del botón por omisión.
  for (const Boton& b : botones)
    if (b.r == vbCancel || b.r == vbNo) return b.r;
  // This is only reached when the set has neither Cancel nor No, as with OK only or
  // Abort/Retry/Ignore.
  return caja.RespuestaPorDefecto();
}

// Each field gets a widget chosen by its tipo. Each widget also gets a closure in recoger that
// writes back to the field. The closures run only if the dialog is accepted, so a cancelled form
// leaves every valor as it was.
bool UiQt::MostrarFormulario(Formulario& formulario) {
  QDialog d(padre_);
  d.setWindowTitle(Q(formulario.titulo));
  auto* forma = new QFormLayout;
  auto* opciones = new QButtonGroup(&d);
  std::vector<std::function<void()>> recoger;
  for (Campo& c : formulario.campos) {
    // The lambdas keep a pointer into formulario.campos. It stays valid because the vector is not
    // touched between building the widgets and running recoger.
    Campo* campo = &c;
    switch (c.tipo) {
      // All radio buttons share one QButtonGroup, so they are mutually exclusive across the whole
      // form. A valor of "1" starts the button checked, and the closure writes back "1" or "0".
      case 31: {  // botón de opción
        auto* r = new QRadioButton(Q(c.etiqueta));
        r->setChecked(c.valor == "1");
        opciones->addButton(r);
        forma->addRow(r);
        recoger.push_back([r, campo] { campo->valor = std::string(1, r->isChecked() ? '1' : '0'); });
        break;
      }
      case 25: {  // lista
        auto* l = new QComboBox;
        // Items come from extra, or from valor when extra is empty, split on commas and trimmed.
        // For example, an empty extra and a valor of "A, B ,C" give items A, B and C. findText on
        // the whole string then fails, so longitud picks the selected index.
        for (const QString& e : Q(c.extra.empty() ? c.valor : c.extra).split(',')) l->addItem(e.trimmed());
        // Elegido: el valor si es uno de los elementos; si no (el valor es la lista), el que dice
        // la longitud, contado desde 0.
        if (const int k = l->findText(Q(c.valor)); k >= 0) l->setCurrentIndex(k);
        else if (c.longitud >= 0 && c.longitud < l->count()) l->setCurrentIndex(c.longitud);
        forma->addRow(Q(c.etiqueta), l);
        recoger.push_back([l, campo] { campo->valor = S(l->currentText()); });
        break;
      }
      case 69: {  // texto largo
        // The CR LF of the program's text is shown as LF. The closure turns LF back into CR LF.
        auto* t = new QPlainTextEdit(Lineas(c.valor));
        t->setReadOnly(!c.editable);
        forma->addRow(Q(c.etiqueta), t);
        recoger.push_back([t, campo] { campo->valor = S(t->toPlainText().replace("\n", "\r\n")); });
        break;
      }
      default: {
        auto* e = new QLineEdit(Q(c.valor));
        e->setReadOnly(!c.editable);
        // tipo 21 masks the input as a password. longitud caps the number of characters only when
        // it is positive.
        if (c.tipo == 21) e->setEchoMode(QLineEdit::Password);
        if (c.longitud > 0) e->setMaxLength(c.longitud);
        forma->addRow(Q(c.etiqueta), e);
        recoger.push_back([e, campo] { campo->valor = S(e->text()); });
        break;
      }
    }
  }
  QDialogButtonBox* botones = AceptarCancelar(d);
  // QDialog::Accepted is 1 and Rejected is 0, so kCodigo2 is 2. This is a third result that
  // neither of the usual ones can produce.
  constexpr int kCodigo2 = QDialog::Accepted + 1;
  if (!formulario.botonCodigo2.empty()) {
    // El botón "a todos" es el que promete el título: va por delante y es el de por omisión.
    QPushButton* todos = botones->addButton(Q(formulario.botonCodigo2), QDialogButtonBox::AcceptRole);
    todos->setObjectName(QStringLiteral("BotonCodigo2"));
    todos->setDefault(true);
    // Both the extra button and OK have AcceptRole. If the default accepted connection stayed,
    // clicking the extra button would also accept with code 1. The clicked handler decides
    // instead, and the rejected connection is kept.
    QObject::disconnect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::clicked, &d, [&d, botones, todos](QAbstractButton* b) {
      if (b == todos) d.done(kCodigo2);
      else if (botones->buttonRole(b) == QDialogButtonBox::AcceptRole) d.accept();
    });
  }
  auto* v = new QVBoxLayout(&d);
  v->addLayout(forma);
  v->addWidget(botones);
  const int resultado = d.exec();
  const bool aceptado = resultado == QDialog::Accepted || resultado == kCodigo2;
  if (aceptado)
    for (auto& f : recoger) f();
  // codigoResultado is 2 for the extra button, 1 for OK and 0 for Cancel or closing the dialog.
  formulario.codigoResultado = resultado == kCodigo2 ? 2 : (aceptado ? 1 : 0);
  return aceptado;
}

// Cancelling returns an empty string, which looks the same as an accepted empty entry. Truncation
// counts QString UTF-16 units. For example, with longitud 5, "123456789" becomes "12345".
std::string UiQt::PromptValue(const std::string& etiqueta, int tipo, int longitud, const std::string& defecto,
                              const std::string&, int) {
  bool ok = false;
  const QString t = PedirTexto(padre_, Q(etiqueta), tipo == 21 ? QLineEdit::Password : QLineEdit::Normal, Q(defecto), &ok);
  if (!ok) return {};
  std::string v = S(t);
  return longitud > 0 && static_cast<int>(t.size()) > longitud ? S(t.left(longitud)) : v;
}

// The labels depend on fileMode and acceptMode, so callers must set those before calling this. The
// proxy model and the tool tips only take effect with the non-native dialog, and a tool button
// missing by object name is just skipped.
void EnEspanol(QFileDialog& d) {
  // El diálogo de Qt y no el del escritorio: sus rótulos son los de aquí, con o sin las
  // traducciones de Qt instaladas.
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  const bool carpeta = d.fileMode() == QFileDialog::Directory;
  const bool guardar = d.acceptMode() == QFileDialog::AcceptSave;
  d.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
  d.setLabelText(QFileDialog::FileName, carpeta ? QStringLiteral("Carpeta:") : QStringLiteral("Nombre:"));
  d.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo de fichero:"));
  d.setLabelText(QFileDialog::Accept,
                 guardar ? QStringLiteral("Guardar") : (carpeta ? QStringLiteral("Elegir") : QStringLiteral("Abrir")));
  d.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
  d.setProxyModel(new CabecerasEnEspanol(&d));
  static const std::pair<const char*, const char*> kBotones[] = {
      {"backButton", "Atrás"},           {"forwardButton", "Adelante"},      {"toParentButton", "Carpeta superior"},
      {"newFolderButton", "Nueva carpeta"}, {"listModeButton", "Vista de lista"}, {"detailModeButton", "Vista de detalle"}};
  for (const auto& [nombre, rotulo] : kBotones)
    if (auto* b = d.findChild<QAbstractButton*>(QString::fromLatin1(nombre))) b->setToolTip(QString::fromUtf8(rotulo));
}

// The locale is set even when the Qt catalogue fails to load, so dates and the calendar stay in
// Spanish. The result only reports whether qtbase's translations were installed.
bool InstalarTraduccionesQt() {
  // La ventana habla español sea cual sea el idioma del sistema: fechas, nombres de meses y días
  // del calendario (que empieza en lunes) y los textos propios de Qt (menús de las cajas de texto,
  // diálogos de ficheros), que trae el paquete qt6-translations-l10n.
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  // The translator is static because QCoreApplication keeps a pointer to it after
  // installTranslator. A local object would be destroyed while still installed.
  static QTranslator traductor;
  if (!traductor.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(&traductor);
}

// The folder chooser returns an empty string if it is cancelled or nothing is selected.
std::string UiQt::PickFolder(const std::string& titulo) {
  QFileDialog d(padre_, Q(titulo));
  d.setFileMode(QFileDialog::Directory);
  d.setOption(QFileDialog::ShowDirsOnly, true);
  EnEspanol(d);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return S(d.selectedFiles().first());
}

std::string UiQt::PickDate(const std::string& inicial) {
  QDialog d(padre_);
  d.setWindowTitle(QStringLiteral("Fecha"));
  auto* cal = new QCalendarWidget;
  cal->setGridVisible(true);
  // With "yy", QDate::fromString places the year in the 1900s, and addYears(100) moves it to the
  // 2000s. For example, "05/03/24" becomes 1924 and then 2024. An unparsable value gives an
  // invalid date, and the calendar keeps its own starting day.
  const QDate fecha = QDate::fromString(Q(inicial), "dd/MM/yy").addYears(100);
  if (fecha.isValid()) cal->setSelectedDate(fecha);
  QDialogButtonBox* botones = AceptarCancelar(d);
  // Activating a date (double-click or Enter) accepts straight away. The result is always written
  // with a four-digit year.
  QObject::connect(cal, &QCalendarWidget::activated, &d, &QDialog::accept);
  auto* v = new QVBoxLayout(&d);
  v->addWidget(cal);
  v->addWidget(botones);
  const bool ok = d.exec() == QDialog::Accepted;
  return ok ? S(cal->selectedDate().toString("dd/MM/yyyy")) : std::string();
}

// Only the code is asked for, labelled with the table name. The other parameters are ignored, and
// the answer is trimmed.
std::string UiQt::PickRecord(const std::string& tabla, const std::string&, const std::string&, int, int,
                             const std::string& inicial, int) {
  bool ok = false;
  const QString t = PedirTexto(padre_, QStringLiteral("Código (%1)").arg(Q(tabla)), QLineEdit::Normal, Q(inicial), &ok);
  return ok ? S(t.trimmed()) : std::string();
}

// Cells beyond the number of headers are dropped. Columns whose formato is 3 are right-aligned.
// The save lambda captures d and listado by reference, which holds because d.exec blocks inside
// this scope.
void UiQt::VerListado(const Listado& listado) {
  QDialog d(padre_);
  d.setWindowTitle(Q(listado.titulo));
  d.resize(900, 560);
  // The texts are escaped because the label's markup turns it into rich text, where a "<" or "&"
  // in a title would be read as HTML.
  auto* cabecera = new QLabel(QStringLiteral("<b>%1</b><br>%2 %3").arg(Q(listado.titulo).toHtmlEscaped(),
                                                                      Q(listado.subtitulo).toHtmlEscaped(),
                                                                      Q(listado.fecha).toHtmlEscaped()));
  auto* tabla = new QTableWidget(static_cast<int>(listado.filas.size()), static_cast<int>(listado.cabeceras.size()));
  QStringList cab;
  for (const auto& c : listado.cabeceras) cab << Q(c);
  tabla->setHorizontalHeaderLabels(cab);
  tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabla->verticalHeader()->setVisible(false);
  for (size_t r = 0; r < listado.filas.size(); ++r)
    for (size_t c = 0; c < listado.filas[r].size() && c < listado.cabeceras.size(); ++c) {
      auto* item = new QTableWidgetItem(Q(listado.filas[r][c]));
      if (c < listado.formatos.size() && listado.formatos[c] == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      tabla->setItem(static_cast<int>(r), static_cast<int>(c), item);
    }
  tabla->resizeColumnsToContents();
  auto* guardar = new QPushButton(QStringLiteral("Guardar en PDF…"));
  auto* cerrar = new QPushButton(QStringLiteral("Cerrar"));
  QObject::connect(cerrar, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(guardar, &QPushButton::clicked, &d, [&] {
    QFileDialog dialogo(&d, QStringLiteral("Guardar listado"), Q(listado.titulo) + ".pdf", QStringLiteral("PDF (*.pdf)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(QStringLiteral("pdf"));
    EnEspanol(dialogo);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    const QString ruta = dialogo.selectedFiles().first();
    try {
      // If writing the PDF raises a VbError, the dialog stays open and the error shows its number
      // and description.
      listados::EscribirListadoPdf(listado, S(ruta));
    } catch (const vb::VbError& e) {
      QMessageBox error(QMessageBox::Critical, QStringLiteral("Velmorix SII"),
                        QStringLiteral("%1\n\n%2").arg(e.Numero()).arg(Q(e.Descripcion())), QMessageBox::Ok, &d);
      EnEspanol(error);
      error.exec();
    }
  });
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(guardar);
  pie->addWidget(cerrar);
  auto* v = new QVBoxLayout(&d);
  v->addWidget(cabecera);
  v->addWidget(tabla);
  v->addLayout(pie);
  d.exec();
}

// Opening a document and starting a program go through the desktop helpers of ui/Escritorio.h and
// return their results.
bool UiQt::AbrirDocumento(const std::string& rutaODireccion) { return AbrirConEscritorio(rutaODireccion); }

bool UiQt::IniciarPrograma(const std::string& programa, const std::vector<std::string>& argumentos) {
  return LanzarPrograma(programa, argumentos);
}

// peticion.texto is collected after exec whatever the outcome, so text typed before cancelling is
// kept in the request.
AccionSoporte UiQt::MostrarPeticionSoporte(PeticionSoporte& peticion) {
  QDialog d(padre_);
  d.setObjectName(QStringLiteral("PeticionSoporte"));
  d.setWindowTitle(Q(peticion.titulo));
  auto* forma = new QFormLayout;
  auto fijo = [&](const char* rotulo, const std::string& valor) {
    auto* l = new QLabel(Q(valor));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    forma->addRow(QString::fromUtf8(rotulo), l);
  };
  fijo("Petición:", peticion.codigo);
  fijo("Producto:", peticion.producto + " " + peticion.version);
  fijo("Empresa:", peticion.empresa);
  fijo("Enviar a:", peticion.destinatario);
  auto* texto = new QPlainTextEdit(Lineas(peticion.texto));
  texto->setObjectName(QStringLiteral("TextoPeticion"));
  texto->setPlaceholderText(QStringLiteral("Escriba aquí qué necesita"));
  forma->addRow(QStringLiteral("Qué necesita:"), texto);
  auto recoger = [&] { peticion.texto = S(texto->toPlainText().replace("\n", "\r\n")); };

  auto* botones = new QDialogButtonBox;
  QPushButton* enviar = botones->addButton(QStringLiteral("Enviar por correo"), QDialogButtonBox::AcceptRole);
  enviar->setObjectName(QStringLiteral("Enviar"));
  // ActionRole does not close the dialog. Copiar collects the text first, so the clipboard gets
  // the request with what was just typed, then shows a notice.
  QPushButton* copiar = botones->addButton(QStringLiteral("Copiar"), QDialogButtonBox::ActionRole);
  copiar->setObjectName(QStringLiteral("Copiar"));
  // Cancel is the only standard button here, so EnEspanol relabels only it. Enviar and Copiar keep
  // their own labels.
  botones->addButton(QDialogButtonBox::Cancel);
  EnEspanol(botones);
  auto* aviso = new QLabel;
  // Enviar is connected directly, because this box never connects its accepted signal to the
  // dialog.
  QObject::connect(enviar, &QPushButton::clicked, &d, &QDialog::accept);
  QObject::connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
  QObject::connect(copiar, &QPushButton::clicked, &d, [&] {
    recoger();
    QGuiApplication::clipboard()->setText(Lineas(TextoPeticionSoporte(peticion)));
    aviso->setText(QStringLiteral("Petición copiada: puede pegarla en su correo."));
  });
  auto* v = new QVBoxLayout(&d);
  v->addLayout(forma);
  v->addWidget(aviso);
  v->addWidget(botones);
  d.resize(520, 360);
  const bool aceptado = d.exec() == QDialog::Accepted;
  recoger();
  return aceptado ? AccionSoporte::Enviar : AccionSoporte::Cancelar;
}

}  // namespace ui
