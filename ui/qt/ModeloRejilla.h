// Adaptador de la rejilla del núcleo (ventana::Rejilla) a un modelo de tabla de Qt: la fila 0 de
// la rejilla son las cabeceras; las demás, las filas del modelo. Colores BGR del original.
#pragma once
#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include "mainwindow/Rejilla.h"

namespace vistaqt {

class ModeloRejilla : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit ModeloRejilla(ventana::Rejilla& rejilla, QObject* padre = nullptr);
  int rowCount(const QModelIndex& padre = {}) const override;
  int columnCount(const QModelIndex& padre = {}) const override;
  QVariant data(const QModelIndex& indice, int rol) const override;
  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
  // Vuelve a leer la rejilla si cambió desde la última vez.
  void Refrescar();
  static QColor Color(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }
  // Letra de las cabeceras: la condensada en negrita, algo menor que la de las celdas, para que
  // los títulos quepan en los anchos de diseño ("Ejercicio" en su 4,7 % de la ventana).
  QFont FuenteCabecera() const;

private:
  ventana::Rejilla& rejilla_;
  uint64_t version_ = static_cast<uint64_t>(-1);
  mutable QFont fuente_;  // la de las celdas, para el tamaño de letra de la rejilla
  mutable double tamanoFuente_ = -1;
  mutable QFont fuenteCabecera_;
  mutable double tamanoCabecera_ = -1;
  int filas_ = -1, columnas_ = -1;  // forma que la vista conoce
  uint64_t forma_ = static_cast<uint64_t>(-1);
};

// Celdas de la rejilla: un texto que no cabe en su columna (un número de factura largo) se corta
// por el medio, de modo que se ve su final (lo que distingue una factura de otra), y al pasar el
// puntero se ve entero. Sobre las celdas que caben sigue la ayuda de la rejilla.
class DelegadoRejilla : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  bool helpEvent(QHelpEvent* evento, QAbstractItemView* vista, const QStyleOptionViewItem& opcion,
                 const QModelIndex& indice) override;
  // true si el texto de la celda no cabe entero en el rectángulo de la opción.
  bool Cortado(const QStyleOptionViewItem& opcion, const QModelIndex& indice) const;
};

}  // namespace vistaqt
