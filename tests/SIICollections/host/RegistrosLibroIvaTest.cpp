// Registros del libro: miembros por nombre en su orden y el alta de facturas en
// ColeccionLibroIVA con números repetidos.
#include "host/RegistrosLibroIva.h"

#include "SIICollections/common/PruebaPrograma.h"
#include "common/Programa.h"

namespace {

// Cases read the shared program state, such as ColeccionLibroIVA, ModoAutomatico and
// RegistroEjecucion, through ElPrograma().
class RegistrosLibroIva : public prueba::PruebaConPrograma {
protected:
  // Builds an invoice dated 5 March 2026 with `lineas` detail lines numbered 1, 2, … as order,
  // each on account 43000001 and entry 10; these fields head each incidence line, as in
  // "43000001\tSegundo\t05/03/2026\t1\t10".
  static std::shared_ptr<COLIVAIGIC> Factura(const std::string& numero, const std::string& nombre, int lineas) {
    auto f = std::make_shared<COLIVAIGIC>();
    f->IMPUESTONUMSERIEFACTURAEMISOR = numero;
    f->IMPUESTONOMBRE = nombre;
    f->IMPUESTOFECHAFACTURA = vb::Fecha::Desde(2026, 3, 5);
    for (int i = 1; i <= lineas; ++i) {
      auto l = std::make_shared<DETIVAIGIC>();
      l->IVACLIENTEPROVEEDOR = "43000001";
      l->IVANUMERODEORDEN = std::to_string(i);
      l->IVAASIENTODOCCONTABLE = "10";
      f->IMPUESTODETALLES->Add(vb::Variant(l));
    }
    return f;
  }
  // Incidence lists filled by IMPUESTOADDFACTURA; the repeated-number error lands in inc[3].
  IncidenciasLibro inc;
};

TEST_F(RegistrosLibroIva, MiembrosPorNombreEnSuOrden) {
  const auto& d = DETIVAIGIC::Info().Miembros();
  // The member table keeps declaration order: 47 detail members from IVACLIENTEPROVEEDOR to
  // IGICAIEM, with IVAIDSII fixed at 28 and IVAFECHAGRABACION at 32.
  ASSERT_EQ(d.size(), 47u);
  EXPECT_EQ(d.front().nombre, "IVACLIENTEPROVEEDOR");
  EXPECT_EQ(d[28].nombre, "IVAIDSII");
  EXPECT_EQ(d[32].nombre, "IVAFECHAGRABACION");
  EXPECT_EQ(d.back().nombre, "IGICAIEM");
  const auto& c = COLIVAIGIC::Info().Miembros();
  ASSERT_EQ(c.size(), 7u);
  EXPECT_EQ(c[5].nombre, "IMPUESTODETALLES");
  auto f = Factura("A 1", "Cliente", 2);
  // Lookup by name ignores case: the lower-case name reaches IMPUESTODETALLES and its two lines.
  EXPECT_EQ(f->Leer("impuestodetalles").ComoColeccion()->Count(), 2);
  f->Escribir("IDSII", vb::Variant("X"));
  EXPECT_EQ(f->IDSII, "X");
}

TEST_F(RegistrosLibroIva, UnNumeroRepetidoDejaFueraLasDosYAnotaCadaLineaDeLaRechazada) {
  auto a = Factura("A/1", "Primero", 1);
  a->IMPUESTOADDFACTURA(a, "A/1", inc);
  auto b = Factura("A-1", "Segundo", 3);
  b->IMPUESTOADDFACTURA(b, "A-1", inc);
  // "A/1" and "A-1" count as the same number here, and the clash leaves neither invoice in the
  // collection.
  EXPECT_EQ(ElPrograma().ColeccionLibroIVA->Count(), 0);
  const std::string mensaje =
      "\tERROR GRAVE: Nº FACTURA EXTENDIDA A-1 EMITIDA REPETIDO EN CLIENTES DIFERENTES, NO SE HA PROCESADO PARA EL SII\r\n";
  // One message per line of the rejected invoice: three lines give three copies, each prefixed by
  // that line's account, name, date, order and entry.
  EXPECT_EQ(inc[3].Text(), "43000001\tSegundo\t05/03/2026\t1\t10" + mensaje + "43000001\tSegundo\t05/03/2026\t2\t10" +
                               mensaje + "43000001\tSegundo\t05/03/2026\t3\t10" + mensaje);
  // Una tercera con la misma clave entra; las claves no distinguen mayúsculas.
  auto c = Factura("a-1", "Tercero", 1);
  // With both earlier invoices out, "a-1" enters on its own as the only member, at index 1.
  c->IMPUESTOADDFACTURA(c, "a-1", inc);
  ASSERT_EQ(ElPrograma().ColeccionLibroIVA->Count(), 1);
  EXPECT_EQ(FacturaLibro(ElPrograma().ColeccionLibroIVA->Item(1)).IMPUESTONOMBRE, "Tercero");
}

TEST_F(RegistrosLibroIva, EnDesatendidoLaIncidenciaVaAlInformeDeLaEjecucion) {
  // In automatic mode the message goes to RegistroEjecucion instead, once per line of the rejected
  // invoice (two here), and inc[3] stays empty.
  ElPrograma().ModoAutomatico = true;
  auto a = Factura("B 7", "Uno", 1);
  a->IMPUESTOADDFACTURA(a, "B 7", inc);
  auto b = Factura("B 7", "Otro", 2);
  b->IMPUESTOADDFACTURA(b, "B 7", inc);
  EXPECT_EQ(ElPrograma().ColeccionLibroIVA->Count(), 0);
  EXPECT_EQ(inc[3].Text(), "");
  const std::string linea =
      "Leer Emitidas\t457. \tERROR GRAVE: Nº FACTURA EXTENDIDA B 7 EMITIDA REPETIDO EN CLIENTES DIFERENTES, NO SE HA "
      "PROCESADO PARA EL SII\r\n";
  EXPECT_EQ(ElPrograma().RegistroEjecucion.Text(), linea + linea);
}

}  // namespace
