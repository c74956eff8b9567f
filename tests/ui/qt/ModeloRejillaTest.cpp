// La letra de las celdas de la rejilla: a los anchos de columna de diseño, los importes de la
// demostración (recibidas de noviembre) y los de la pestaña "Correcto" caben enteros, sin "…".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <memory>

#include "ModeloRejilla.h"
#include "PruebaQt.h"
#include "RecibidasDemo.h"
#include "VentanaPrincipal.h"

namespace prueba {
namespace {

class ModeloRejillaQt : public PruebaQt {
protected:
  std::unique_ptr<vistaqt::VentanaPrincipal> Abrir() {
    reloj->Poner(vb::Fecha::Desde(kAnioDemo, 12, 31, 12, 0, 0));
    auto v = std::make_unique<vistaqt::VentanaPrincipal>(Puertos());
    v->show();
    Esperar();
    return v;
  }
  // Cada celda alineada a la derecha (los importes) cabe en su columna con los márgenes de la celda.
  static void LosImportesCaben(vistaqt::VentanaPrincipal& v, const char* rejilla) {
    QTableView* t = v.Rejilla();
    QAbstractItemModel* m = t->model();
    const int margen = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    int importes = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
      if (t->isColumnHidden(c)) continue;
      for (int f = 0; f < m->rowCount(); ++f) {
        const QModelIndex i = m->index(f, c);
        if (!(m->data(i, Qt::TextAlignmentRole).toInt() & Qt::AlignRight)) continue;
        const QString texto = m->data(i).toString();
        if (texto.isEmpty()) continue;
        const QVariant letra = m->data(i, Qt::FontRole);
        const QFontMetrics fm(letra.isValid() ? letra.value<QFont>() : t->font());
        ++importes;
        EXPECT_LE(fm.horizontalAdvance(texto) + margen, t->columnWidth(c))
            << rejilla << ": '" << texto.toStdString() << "' en la columna " << c << " de " << t->columnWidth(c)
            << " px";
      }
    }
    EXPECT_GT(importes, 0) << rejilla;
  }
};

TEST_F(ModeloRejillaQt, LosImportesCabenEnLosAnchosDeDiseno) {
  // La letra condensada viene con fonts-dejavu-extra; sin ella los importes no pueden caber.
  if (!QFileInfo::exists(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf")))
    GTEST_SKIP() << "falta la DejaVu Sans condensada (paquete fonts-dejavu-extra)";
  AnadirEstados({{"EMITIDAS", "CORRECTO", "B76543210", "Distribuciones Alameda SL", "FV030/0001", "501", 11827.45, "0", "12"},
                 {"EMITIDAS", "CORRECTO", "B12121212", "Talleres Ribera SA", "FV030/0002", "502", 3501.4, "0", "12"},
                 {"EMITIDAS", "CORRECTO", "A28000001", "Comercial Norte SL", "FV030/0003", "503", -99999.99, "0", "12"}});
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  v->Pestanas()->setCurrentIndex(1);
  Esperar();
  ASSERT_EQ(v->Rejilla()->model()->rowCount(), 3);
  LosImportesCaben(*v, "correcto");
  Captura(*v, "rejilla-correcto");

  n.ElegirLibro(1);
  n.Text1 = {"01/11/26", "30/11/26"};
  n.Toolbar1_ButtonClick(19);
  v->Pintar();
  Esperar();
  ASSERT_GT(n.FX1.Rows(), 3);
  LosImportesCaben(*v, "recibidas");
  Captura(*v, "rejilla-recibidas");
  v->resize(v->minimumSize());
  Esperar();
  Captura(*v, "rejilla-recibidas-minima");
}

}  // namespace
}  // namespace prueba
