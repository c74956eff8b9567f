// Tipos de IGIC permitidos por año de la fecha de factura.
#include "host/ValidarTipoIGIC.h"

#include "SIICollections/host/LibroIvaPrueba.h"
#include "support/Entorno.h"

namespace {

using namespace libroiva;

// Fixture whose Home() folder holds the book file the case writes.
class ValidarTipoIGIC : public prueba::PruebaConEntorno {};

TEST_F(ValidarTipoIGIC, TablaDeTiposPorAnio) {
  struct Caso {
    const char* fecha;
    const char* tipo;  // texto del campo 13 (se guarda como número)
    const char* mensaje;  // "" sin incidencia
  };
  // Rows are written and read back in this order, so each expected message belongs to the row in
  // the same position; an empty date gives the missing-date error whatever the rate.
  const Caso casos[] = {
      {"", "7", "ERROR GRAVE: REGISTRO SIN FECHA DE FACTURA, NO SE PUEDE PROCESAR PARA EL SII."},
      {"10/05/19", "7", "ERROR GRAVE: EL TIPO IMPOSITIVO 7% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN DISTINTAS AL AÑO 2019"},
      {"10/05/19", "6,5", ""},
      {"10/05/15", "7", "ERROR GRAVE: EL TIPO IMPOSITIVO 7% NO ESTA PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL "
                        "AÑO 2012 E INFERIOR O IGUAL AL AÑO 2019"},
      {"10/05/15", "13,5", ""},
      {"10/05/20", "13,5", "ERROR GRAVE: SOLO SE PERMITEN LOS TIPOS 0%, 3%, 5%, 7%, 9,5%, 15% y 20%"},
      {"10/05/25", "1", "ERROR GRAVE: SOLO SE PERMITEN LOS TIPOS 0%, 3%, 5%, 7%, 9,5%, 15% y 20%"},
      {"10/05/26", "1", ""},
      {"10/05/2011", "0", "ERROR GRAVE: EL TIPO IMPOSITIVO 0% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012"},
      {"10/05/12", "0", "ERROR GRAVE: EL TIPO IMPOSITIVO 0% NO ESTA PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL "
                        "AÑO 2012 E INFERIOR O IGUAL AL AÑO 2019"},
      {"10/05/20", "7,00", ""},
      {"10/05/11", "4,5", ""},
  };
  const std::string ruta = Home().Unir("iva0101.vxd");
  std::vector<prueba::LineaIva> lineas;
  for (const Caso& c : casos) {
    prueba::LineaIva l;
    // Account, name, order 2 and entry 10 are the same on every row, so only date and rate differ.
    l.Con(kCliente, "43000001").Con(kNombre, "Cliente").Con(kOrden, "2").Con(kAsiento, "10")
        .Con(kFechaFactura, c.fecha).Con(kPorcentaje, c.tipo);
    lineas.push_back(l);
  }
  // The book is written once with every row, then read from the first record.
  prueba::EscribirLibroIva(ruta, lineas);
  hosttable::HostTable t;
  t.Open(ruta);
  t.MoveFirst();
  // Each pass validates the current record and then MoveNext advances, keeping table row and case
  // aligned.
  for (const Caso& c : casos) {
    IncidenciasLibro inc;
    ValidarTipoIGICLibro(t, inc);
    // The expected prefix takes the date as stored in the table, not the case's text.
    const std::string fecha = t.Field(kFechaFactura, 0).ComoTexto();
    EXPECT_EQ(inc[2].Text(), *c.mensaje ? "43000001\tCliente\t" + fecha + "\t2\t10\t" + c.mensaje + "\r\n" : "")
        << c.fecha << " " << c.tipo;
    // Rate checks write only to list 2; lists 0, 1 and 3 must stay empty on every row.
    EXPECT_EQ(inc[0].Text() + inc[1].Text() + inc[3].Text(), "");
    t.MoveNext();
  }
  t.Close();
}

}  // namespace
