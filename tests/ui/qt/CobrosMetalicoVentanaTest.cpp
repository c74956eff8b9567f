// La ventana Qt real con los cobros en metálico de la demostración calculados (orden 19 sobre el
// libro 4): la vista enseña las nueve columnas del núcleo con el color de cada nivel. Con
// VXSII_CAPTURAS=<carpeta> deja capturas al tamaño de diseño y al mínimo.
#include <gtest/gtest.h>

#include <QBrush>
#include <QTableView>
#include <memory>

#include "ModeloRejilla.h"
#include "PruebaQt.h"
#include "VentanaPrincipal.h"

namespace prueba {
namespace {

class CobrosMetalicoVentanaQt : public PruebaQt {};

TEST_F(CobrosMetalicoVentanaQt, LaOrden19CalculaLosCobrosDelAnioEnLaRejilla) {
  auto v = std::make_unique<vistaqt::VentanaPrincipal>(Puertos());
  v->show();
  Esperar();
  ventana::FrmSII& n = v->Nucleo();
  n.ElegirLibro(4);
  n.Toolbar1_ButtonClick(19);
  v->Pintar();
  Esperar();
  const ventana::Rejilla& r = n.FX1;
  ASSERT_EQ(r.Rows(), 4);
  ASSERT_EQ(r.Cols(), 9);
  EXPECT_EQ(r.TextMatrix(0, 8), "Importe Total");
  QAbstractItemModel* m = v->Rejilla()->model();
  ASSERT_EQ(m->rowCount(), 3);
  ASSERT_EQ(m->columnCount(), 9);
  bool aviso = false;
  for (int f = 1; f < r.Rows(); ++f) {
    for (int c = 0; c < 9; ++c) EXPECT_EQ(m->data(m->index(f - 1, c)).toString().toStdString(), r.TextMatrix(f, c));
    // El nivel 1 (la devolución) se ve amarillo.
    aviso = aviso || m->data(m->index(f - 1, 0), Qt::BackgroundRole).value<QBrush>().color() == QColor(255, 255, 0);
  }
  EXPECT_TRUE(aviso);
  Captura(*v, "cobros-metalico");
  v->resize(v->minimumSize());
  Esperar();
  Captura(*v, "cobros-metalico-minima");
}

}  // namespace
}  // namespace prueba
