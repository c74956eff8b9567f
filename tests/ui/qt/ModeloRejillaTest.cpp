// La letra de las celdas de la rejilla: a los anchos de columna de diseño, los importes de la
// demostración (recibidas de noviembre) y los de la pestaña "Correcto" caben enteros, sin "…".
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QStyle>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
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
  // Cada cabecera visible cabe en su columna con el relleno (1 px a cada lado) y el borde de la sección.
  static void LasCabecerasCaben(vistaqt::VentanaPrincipal& v, const char* rejilla) {
    QTableView* t = v.Rejilla();
    QAbstractItemModel* m = t->model();
    int vistas = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
      if (t->isColumnHidden(c)) continue;
      const QString texto = m->headerData(c, Qt::Horizontal).toString();
      const QFontMetrics fm(m->headerData(c, Qt::Horizontal, Qt::FontRole).value<QFont>());
      ++vistas;
      EXPECT_LE(fm.horizontalAdvance(texto) + 2 * 1 + 2, t->columnWidth(c))
          << rejilla << ": cabecera '" << texto.toStdString() << "' de la columna " << c << " en " << t->columnWidth(c)
          << " px";
      EXPECT_EQ(m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(), texto);
    }
    EXPECT_GT(vistas, 0) << rejilla;
  }
  // Al pasar el puntero por una celda cuyo texto no cabe se ve entero; las que caben dejan la
  // ayuda de la rejilla. Devuelve cuántas celdas cortadas había.
  static int LosCortadosSeVenEnteros(vistaqt::VentanaPrincipal& v, const char* rejilla) {
    QTableView* t = v.Rejilla();
    QAbstractItemModel* m = t->model();
    auto* delegado = qobject_cast<vistaqt::DelegadoRejilla*>(t->itemDelegate());
    EXPECT_NE(delegado, nullptr);
    EXPECT_EQ(t->textElideMode(), Qt::ElideMiddle);
    EXPECT_FALSE(t->wordWrap());  // partido en líneas, sólo se ve la primera ("N …")
    if (!delegado) return 0;
    int cortados = 0;
    for (int c = 0; c < m->columnCount(); ++c) {
      if (t->isColumnHidden(c)) continue;
      for (int f = 0; f < m->rowCount(); ++f) {
        const QModelIndex i = m->index(f, c);
        const QRect r = t->visualRect(i);
        if (!r.isValid() || !t->viewport()->rect().contains(r.center())) continue;
        QStyleOptionViewItem o;
        o.initFrom(t->viewport());
        o.rect = r;
        o.font = m->data(i, Qt::FontRole).value<QFont>();
        o.fontMetrics = QFontMetrics(o.font);
        if (!delegado->Cortado(o, i)) continue;
        ++cortados;
        QHelpEvent ayuda(QEvent::ToolTip, r.center(), t->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(t->viewport(), &ayuda);
        EXPECT_EQ(QToolTip::text(), m->data(i).toString()) << rejilla << ": fila " << f << ", columna " << c;
        if (cortados == 1) CapturaPantalla(std::string("rejilla-") + rejilla + "-ayuda");
        QToolTip::hideText();
      }
    }
    return cortados;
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
  // La letra condensada la instala scripts/install-deps.sh (fonts-dejavu-extra).
  ASSERT_TRUE(QFileInfo::exists(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf")))
      << "falta la DejaVu Sans condensada (paquete fonts-dejavu-extra)";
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

// Los números de factura largos se ven enteros al pasar el puntero (y cortados por el medio, con
// su final a la vista); las cabeceras caben a los anchos de diseño: la de presentadas, la de
// emitidas pendientes ("Ejercicio") y la de recibidas.
TEST_F(ModeloRejillaQt, NumerosLargosEnterosAlPasarElPunteroYCabecerasQueCaben) {
  AnadirEstados({{"EMITIDAS", "CORRECTO", "B76543210", "Distribuciones Alameda del Guadalquivir SL", "Z 2026-000016 RECT",
                  "601", 11827.45, "0", "12"},
                 {"EMITIDAS", "CORRECTO", "B12121212", "Talleres Ribera SA", "Z 2026-000017 RECT", "602", 3501.4, "0", "12"},
                 {"EMITIDAS", "INCORRECTO", "B99999997", "Distribuciones Sin Censo SL", "N 2026-000002", "603", 410.0, "0", "12"}});
  auto v = Abrir();
  ventana::FrmSII& n = v->Nucleo();
  v->Pestanas()->setCurrentIndex(1);
  Esperar();
  LasCabecerasCaben(*v, "correcto");
  EXPECT_GT(LosCortadosSeVenEnteros(*v, "correcto"), 0);
  Captura(*v, "rejilla-numeros-correcto");
  v->Pestanas()->setCurrentIndex(2);
  Esperar();
  ASSERT_EQ(v->Rejilla()->model()->rowCount(), 1);
  LasCabecerasCaben(*v, "incorrecto");
  EXPECT_GT(LosCortadosSeVenEnteros(*v, "incorrecto"), 0);
  Captura(*v, "rejilla-numeros-incorrecto");

  n.ElegirLibro(0);
  n.Text1 = {"01/01/26", "31/12/26"};
  n.Toolbar1_ButtonClick(19);
  v->Pintar();
  Esperar();
  ASSERT_GT(n.FX1.Rows(), 1);
  LasCabecerasCaben(*v, "emitidas");
  LosCortadosSeVenEnteros(*v, "emitidas");
  Captura(*v, "rejilla-emitidas-pendientes");

  n.ElegirLibro(1);
  n.Text1 = {"01/11/26", "30/11/26"};
  n.Toolbar1_ButtonClick(19);
  v->Pintar();
  Esperar();
  LasCabecerasCaben(*v, "recibidas");
  LosCortadosSeVenEnteros(*v, "recibidas");
}

}  // namespace
}  // namespace prueba
