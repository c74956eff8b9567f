// Registros de una factura emitida del programa: campos por nombre y colecciones que nacen al leerlas.
#include "issued/RegistrosEmitidas.h"

#include <gtest/gtest.h>

namespace {

TEST(RegistrosEmitidas, CamposEnOrdenYColeccionesQueNacenVaciasAlLeerlas) {
  auto f = std::make_shared<COLEMITIDAS>();
  auto d = std::make_shared<DETEMITIDAS>();
  ASSERT_EQ(f->Clase().Miembros().size(), 51u);
  ASSERT_EQ(d->Clase().Miembros().size(), 30u);
  EXPECT_EQ(f->Clase().Miembros()[30].nombre, "COLEM30FACTURAEXPEDIDADETALLEDATOSINMUEBLE");
  EXPECT_EQ(f->Clase().Miembros()[31].nombre, "COLEM32FACTURAEXPEDIDADATOSARTICULO25");
  EXPECT_EQ(d->Clase().Miembros()[29].nombre, "DETEM18DESGLOSETIPOOPERACION_IIEECAC_CUOTAREPERCUTIDAIIEECAC");
  EXPECT_EQ(f->Clase().Biblioteca(), "VelmorixSII");

  // La colección del desglose se lee por nombre ya creada, y es siempre la misma.
  auto c = f->Leer("colemitidasdetalles").ComoColeccion();
  ASSERT_TRUE(c);
  c->Add(vb::Variant(d));
  EXPECT_EQ(f->COLEMITIDASDETALLES->Count(), 1);
  EXPECT_EQ(f->Leer("COLEMITIDASDETALLES").ComoColeccion(), c);
  auto lineas = d->Leer("DETEM03DESGLOSEFACTURASUJETANOEXENTA").ComoColeccion();
  lineas->Add(vb::Variant(std::make_shared<DETEMSUJNOEX>()));
  EXPECT_EQ(d->DETEM03DESGLOSEFACTURASUJETANOEXENTA->Count(), 1);

  f->Escribir("COLEM21FACTURAEXPEDIDAIMPORTETOTAL", vb::Variant("121,5"));
  EXPECT_EQ(f->COLEM21FACTURAEXPEDIDAIMPORTETOTAL, 121.5);
  d->Escribir("DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene", vb::Variant(1));
  EXPECT_EQ(d->DETEM04DESGLOSEFACTURANOSUJETAIMPORTEPORARTICULOS714OTROSTiene, 1);
}

}  // namespace
