// Adaptador de la rejilla (ver ModeloRejilla.h).
#include "ModeloRejilla.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFont>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace vistaqt {

ModeloRejilla::ModeloRejilla(ventana::Rejilla& rejilla, QObject* padre) : QAbstractTableModel(padre), rejilla_(rejilla) {}

int ModeloRejilla::rowCount(const QModelIndex& padre) const {
  return padre.isValid() ? 0 : std::max(0, rejilla_.Rows() - 1);
}

int ModeloRejilla::columnCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : rejilla_.Cols(); }

QVariant ModeloRejilla::data(const QModelIndex& indice, int rol) const {
  if (!indice.isValid()) return {};
  const int fila = indice.row() + 1, col = indice.column();
  if (fila >= rejilla_.Rows() || col >= rejilla_.Cols()) return {};
  switch (rol) {
    case Qt::DisplayRole:
      return QString::fromStdString(rejilla_.TextMatrix(fila, col));
    case Qt::BackgroundRole: {
      const uint32_t c = rejilla_.CellBackColor(fila, col);
      return c == 0 ? QVariant() : QVariant(Color(c));
    }
    case Qt::FontRole: {
      // Los anchos de columna son los de diseño: una letra estrecha (la DejaVu Sans condensada)
      // hace que los importes quepan enteros en ellos, al tamaño de la rejilla.
      if (tamanoFuente_ != rejilla_.FontSize) {
        fuente_ = QFont(QStringLiteral("DejaVu Sans"));
        fuente_.setStretch(QFont::Condensed);
        if (rejilla_.FontSize > 0) fuente_.setPointSizeF(rejilla_.FontSize);
        tamanoFuente_ = rejilla_.FontSize;
      }
      return fuente_;
    }
    case Qt::TextAlignmentRole:
      switch (rejilla_.ColAlignment(col)) {
        case ventana::Alineacion::Centro: return int(Qt::AlignCenter);
        case ventana::Alineacion::Derecha: return int(Qt::AlignRight | Qt::AlignVCenter);
        default: return int(Qt::AlignLeft | Qt::AlignVCenter);
      }
    default:
      return {};
  }
}

QFont ModeloRejilla::FuenteCabecera() const {
  if (tamanoCabecera_ != rejilla_.FontSize) {
    fuenteCabecera_ = QFont(QStringLiteral("DejaVu Sans"));
    fuenteCabecera_.setStretch(QFont::Condensed);
    fuenteCabecera_.setBold(true);
    fuenteCabecera_.setPointSizeF(rejilla_.FontSize > 0 ? rejilla_.FontSize * 0.75 : 9);
    tamanoCabecera_ = rejilla_.FontSize;
  }
  return fuenteCabecera_;
}

QVariant ModeloRejilla::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
  if (orientacion != Qt::Horizontal || seccion >= rejilla_.Cols()) return {};
  switch (rol) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return QString::fromStdString(rejilla_.TextMatrix(0, seccion));
    case Qt::FontRole:
      return FuenteCabecera();
    default:
      return {};
  }
}

bool DelegadoRejilla::Cortado(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const {
  QStyleOptionViewItem o = opcion;
  initStyleOption(&o, indice);
  if (o.text.isEmpty()) return false;
  const QWidget* w = o.widget;
  QStyle* estilo = w ? w->style() : QApplication::style();
  const QRect texto = estilo->subElementRect(QStyle::SE_ItemViewItemText, &o, w);
  const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
  return o.fontMetrics.horizontalAdvance(o.text) > texto.width() - 2 * margen;
}

bool DelegadoRejilla::helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                                const QModelIndex& indice) {
  if (evento->type() == QEvent::ToolTip && indice.isValid() && Cortado(opcion, indice)) {
    QToolTip::showText(evento->globalPos(), indice.data(Qt::DisplayRole).toString(), vista, vista->visualRect(indice));
    return true;
  }
  // Lo demás lo atiende la rejilla (su ayuda con el resumen de la fila).
  evento->ignore();
  return false;
}

void ModeloRejilla::Refrescar() {
  if (version_ == rejilla_.Version()) return;
  version_ = rejilla_.Version();
  // Con la misma forma (otros anchos, textos o colores) la vista conserva su selección; otra
  // forma (otras filas, filas quitadas, la rejilla vaciada y vuelta a llenar) es otra rejilla y
  // la vista empieza sin selección.
  if (rejilla_.Forma() == forma_ && rejilla_.Rows() == filas_ && rejilla_.Cols() == columnas_) {
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    return;
  }
  beginResetModel();
  forma_ = rejilla_.Forma();
  filas_ = rejilla_.Rows();
  columnas_ = rejilla_.Cols();
  endResetModel();
}

}  // namespace vistaqt
