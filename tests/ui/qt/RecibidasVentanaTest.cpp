// La ventana Qt real con el libro de recibidas de la demostración leído (orden 19 sobre el libro
// 1): la vista enseña las filas del núcleo. Con VXSII_CAPTURAS=<carpeta> deja capturas al tamaño
// de diseño y al mínimo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTableView>
#include <cstdlib>
#include <memory>

#include "ModeloRejilla.h"
#include "RecibidasDemo.h"
#include "PruebaQt.h"
#include "VentanaPrincipal.h"

namespace prueba {
namespace {

class RecibidasVentanaQt : public PruebaQt {
protected:
  // La ventana con el libro de recibidas de noviembre leído por la orden 19.
  std::unique_ptr<vistaqt::VentanaPrincipal> NoviembreLeido() {
    reloj->Poner(vb::Fecha::Desde(kAnioDemo, 12, 31, 12, 0, 0));
    auto v = std::make_unique<vistaqt::VentanaPrincipal>(Puertos());
    v->show();
    Esperar();
    ventana::FrmSII& n = v->Nucleo();
    n.ElegirLibro(1);
    n.Text1 = {"01/11/26", "30/11/26"};
    n.Toolbar1_ButtonClick(19);
    v->Pintar();
    Esperar();
    return v;
  }
};

TEST_F(RecibidasVentanaQt, LaOrden19LeeLasRecibidasDelMesEnLaRejilla) {
  auto v = NoviembreLeido();
  ventana::FrmSII& n = v->Nucleo();
  const ventana::Rejilla& r = n.FX1;
  ASSERT_GT(r.Rows(), 3);
  EXPECT_EQ(r.TextMatrix(0, 0), "Mes");
  QAbstractItemModel* m = v->Rejilla()->model();
  ASSERT_EQ(m->rowCount(), r.Rows() - 1);
  for (int f = 1; f < r.Rows(); ++f)
    for (int c : {0, 1, 3, 5, 6, 7, 8})
      EXPECT_EQ(m->data(m->index(f - 1, c)).toString().toStdString(), r.TextMatrix(f, c));
  EXPECT_EQ(n.panel[0], std::to_string(r.Rows() - 1) + " Documentos Pendientes de Enviar");
  Captura(*v, "recibidas-noviembre");
  v->resize(v->minimumSize());
  Esperar();
  Captura(*v, "recibidas-noviembre-minima");
}

// Con el interruptor de desarrollo, el lector por colecciones: la misma vista con la rejilla de 36
// columnas de recibidas.
TEST_F(RecibidasVentanaQt, LaOrden19ConElLectorPorColecciones) {
  UtilidadesHost().SaveSetting("Zuvek", "1", "Desarrollo", "SII");
  auto v = NoviembreLeido();
  ventana::FrmSII& n = v->Nucleo();
  const ventana::Rejilla& r = n.FX1;
  ASSERT_GT(r.Rows(), 3);
  EXPECT_EQ(r.Cols(), 36);
  EXPECT_EQ(r.TextMatrix(0, 0), "Mes");
  EXPECT_EQ(v->Rejilla()->model()->rowCount(), r.Rows() - 1);
  Captura(*v, "recibidas-colecciones-noviembre");
  v->resize(v->minimumSize());
  Esperar();
  Captura(*v, "recibidas-colecciones-noviembre-minima");
}

}  // namespace
}  // namespace prueba
