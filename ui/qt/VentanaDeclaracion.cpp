// Ventana de la declaración responsable VeriFactu (ver VentanaDeclaracion.h).
#include "VentanaDeclaracion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace vistaqt {

namespace {

// Firma dibujada, la misma del PDF.
class Firma : public QWidget {
public:
  // A fixed size so the layout keeps room for the whole stroke.
  Firma() { setFixedSize(200, 60); }

protected:
  // Two strokes from origin (10, 14): a wavy line of four cubic segments reaching x 160, then a
  // flatter underline; every point lies inside the 200×60 widget.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 41, 115), 1.8, Qt::SolidLine, Qt::RoundCap));
    QPainterPath c;
    const double x = 10, y = 14;
    c.moveTo(x, y + 22);
    c.cubicTo(x + 12, y - 8, x + 22, y + 40, x + 36, y + 10);
    c.cubicTo(x + 46, y - 10, x + 52, y + 30, x + 66, y + 14);
    c.cubicTo(x + 80, y, x + 88, y + 28, x + 104, y + 12);
    c.cubicTo(x + 118, y - 2, x + 128, y + 26, x + 150, y + 16);
    c.moveTo(x + 10, y + 34);
    c.cubicTo(x + 60, y + 26, x + 110, y + 30, x + 160, y + 24);
    p.drawPath(c);
  }
};

}  // namespace

VentanaDeclaracion::VentanaDeclaracion(QWidget* padre) : QDialog(padre) {
  setWindowTitle(QStringLiteral("Declaración Responsable"));
  setModal(true);
  setMinimumWidth(640);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(28, 22, 28, 18);
  v->setSpacing(10);
  // Sólo los rótulos de la declaración; su nombre va en el título de la ventana.
  for (int i : {0, 1, 2, 3, 4, 5, 6}) {
    auto* l = new QLabel(QString::fromStdString(nucleo_.LaDeclaracion[i]));
    l->setObjectName(QStringLiteral("LaDeclaracion_%1").arg(i));
    l->setWordWrap(true);
    if (i == 1) {
      QFont b = l->font();
      b.setBold(true);
      l->setFont(b);
    }
    if (i == 3 || i == 4) l->setContentsMargins(18, 0, 0, 0);
    v->addWidget(l);
  }
  v->addSpacing(14);
  for (int i : {11, 12}) {
    auto* l = new QLabel(QString::fromStdString(nucleo_.LaDeclaracion[i]));
    l->setObjectName(QStringLiteral("LaDeclaracion_%1").arg(i));
    QFont b = l->font();
    b.setBold(true);
    l->setFont(b);
    v->addWidget(l);
    // The drawn signature goes right under label 11, before label 12.
    if (i == 11) v->addWidget(new Firma);
  }
  auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
  imprimir->setObjectName(QStringLiteral("Imprimir"));
  // Printing is done entirely by the core.
  connect(imprimir, &QPushButton::clicked, this, [this] { nucleo_.Imprimir_Click(); });
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(imprimir);
  v->addLayout(pie);
}

}  // namespace vistaqt
