// El catálogo de tablas y el mapa de campos del libro de IVA/IGIC dicen lo mismo: números,
// subíndices, nombres del anfitrión, forma de valor e índices que usa el programa.
#include "host/LibroIva.h"

#include <gtest/gtest.h>

#include "hosttable/Catalogo.h"
#include "hosttable/HostTable.h"
#include "support/Entorno.h"

namespace {

using hosttable::ClaseCampo;

ClaseCampo ClaseDe(libroiva::Forma f) {
  switch (f) {
    case libroiva::Forma::Importe:
    case libroiva::Forma::Tipo: return ClaseCampo::Numero;
    case libroiva::Forma::Fecha: return ClaseCampo::Fecha;
    default: return ClaseCampo::Texto;
  }
}

TEST(LibroIva, ElCatalogoTieneCadaCampoConSuNombreYSuForma) {
  const auto& d = hosttable::DisposicionDe(hosttable::TipoTabla::Iva01);
  for (const auto& c : libroiva::kCampos) {
    const hosttable::CampoTabla* ct = d.Campo(c.numero, c.sub);
    ASSERT_NE(ct, nullptr) << c.numero << "." << c.sub;
    if (*c.nombre) {
      EXPECT_EQ(ct->nombre, c.nombre) << c.numero << "." << c.sub;
    }
    EXPECT_EQ(ct->clase, ClaseDe(c.forma)) << c.numero << "." << c.sub;
    if (c.forma == libroiva::Forma::Fecha) {
      EXPECT_EQ(ct->formato, "dd/mm/yy");
    }
  }
  // Los nombres con que otras partes del programa nombran los mismos campos.
  const std::pair<const char*, int> otros[] = {{"fecha grabacion", 20}, {"Fecha Grabacion", 20}, {"n.i.f.", 3},
                                               {"Cliente/PROVEEDOR", 1}, {"cuota recargo minorista", 20}};
  for (auto [nombre, numero] : otros) {
    const auto* ct = d.CampoPorNombre(nombre);
    ASSERT_NE(ct, nullptr) << nombre;
    EXPECT_EQ(ct->numero, numero) << nombre;
  }
}

class LibroIvaIndices : public prueba::PruebaConEntorno {};

TEST_F(LibroIvaIndices, LosIndicesQueUsaElProgramaExisten) {
  const std::string ruta = Home().Unir("iva0101.vxd");
  hosttable::HostTable::Crear(ruta, hosttable::TipoTabla::Iva01);
  hosttable::HostTable t;
  ASSERT_TRUE(t.Open(ruta));
  for (const char* indice : {libroiva::kIndiceFacturas, "ASIENTO (DOC) CONTABLE", "ASIENTO (DOC) CONTABLE + FACTURA EXTEND",
                             "FACTURA No. + %IVA/IGIC ", "FACTURA No. + %IVA/IGIC + TIPO IVA/IGIC",
                             "%IVA/IGIC + CUOTA IVA/IGIC"})
    EXPECT_NO_THROW(t.SetIndex(indice)) << indice;
  t.Close();
}

}  // namespace
