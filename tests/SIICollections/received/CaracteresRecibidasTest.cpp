// Caracteres rechazados de número, nombre y NIF, y la clase de rectificación de la clave.
#include "received/CaracteresRecibidas.h"

#include <gtest/gtest.h>

#include "SIICollections/received/LecturaRecibidasPrueba.h"
#include "common/Configuracion.h"
#include "hostutilities/HostUtilities.h"

namespace {

using namespace recibidas;
using namespace libroiva;

// Fixture with nothing of its own; the book, the tax types and the `Marca` helper all come from
// `PruebaRecibidas`.
class CaracteresRecibidas : public prueba::PruebaRecibidas {};

TEST_F(CaracteresRecibidas, CadaJuegoConSusCasos) {
  // Each case names one of the three checks, the text to test and whether that check should reject
  // it, so a single loop covers all three character sets.
  struct Caso {
    // A plain function pointer lets all three checks share one table, since each takes a `const
    // std::string&` and returns true when the text is rejected.
    bool (*funcion)(const std::string&);
    std::string texto;
    bool rechazado;
  };
  const Caso casos[] = {
      {FacturaConCaracteresNoValidos, "A-2026/001", false},
      {FacturaConCaracteresNoValidos, "AÑ1", true},
      {FacturaConCaracteresNoValidos, "A%1", false},  // fuera de los dos juegos: pasa
      {FacturaConCaracteresNoValidos, "Aç1", false},
      {FacturaConCaracteresNoValidos, "A\t1", true},
      {FacturaConCaracteresNoValidos, std::string("A") + char(30) + "1", false},
      {FacturaConCaracteresNoValidos, "", false},
      {NombreConCaracteresNoValidos, "MUÑOZ ÁLVAREZ", false},
      {NombreConCaracteresNoValidos, "Pérez & Hijos", true},
      {NombreConCaracteresNoValidos, "L'Hort (S.L.)", false},  // el juego permitido va antes
      {NombreConCaracteresNoValidos, "Uno@Dos", true},
      {NifConCaracteresNoValidos, "B.12345674", true},
      {NifConCaracteresNoValidos, "B/12345674", true},
      {NifConCaracteresNoValidos, "FR 123", false},
  };
  // Streaming the text into the failure message shows which row of the table failed.
  for (const Caso& c : casos) EXPECT_EQ(c.funcion(c.texto), c.rechazado) << c.texto;
}

TEST_F(CaracteresRecibidas, RevisarEspecialesApagaNumeroYNombreNoElNif) {
  // With `RevisarEspeciales` set to "1` for the company's NIF under "SII", the number and name
  // inputs that the table rejects now pass, but the NIF with a dot is still rejected.
  GrabarConfiguracion("RevisarEspeciales", "1", ElPrograma().NifEmpresa, "SII");
  EXPECT_FALSE(FacturaConCaracteresNoValidos("AÑ1"));
  EXPECT_FALSE(NombreConCaracteresNoValidos("Pérez & Hijos"));
  EXPECT_TRUE(NifConCaracteresNoValidos("B.12345674"));
}

TEST_F(CaracteresRecibidas, ClaseDeRectificacion) {
  // There is one book line with tax type "07"; `Marca` then rewrites the class of that type before
  // each case.
  EscribirLibro( {prueba::Recibida("F").Con(kTipoImpuesto, "07")});
  LecturaRecibidas l(v, tipos, "03", "03", false);
  // The book is opened and moved to its first record before `ClaseTipoImpuesto` reads the current
  // line.
  l.FicheroLibroIVA.Open(libro);
  l.FicheroLibroIVA.MoveFirst();
  struct Caso {
    const char* clave;
    const char* clase;
    const char* esperada;
  };
  // "D2", "S1" and "J " come back unchanged whatever the class; "j" and "R" take the class
  // uppercased ("d5" gives "D5"); a class of "X" or an empty class gives "D".
  const Caso casos[] = {
      {"D2", "d5", "D2"}, {"S1", "d5", "S1"}, {"J ", "d5", "J "}, {"j", "d5", "D5"},
      {"R", "d5", "D5"},  {"R", "X", "D"},    {"R", "", "D"},
  };
  for (const Caso& c : casos) {
    Marca("07", "", c.clase);
    EXPECT_EQ(ClaseTipoImpuesto(l, c.clave), c.esperada) << c.clave << " " << c.clase;
  }
}

}  // namespace
