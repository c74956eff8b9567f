// Desglose de la fila por la marca y la clase del tipo: empresa de IGIC y empresa de IVA.
#include "received/ClasificacionRecibidas.h"

#include <gtest/gtest.h>

#include <array>

#include "SIICollections/received/LecturaRecibidasPrueba.h"

namespace {

using namespace libroiva;
using prueba::LineaIva;
using prueba::Recibida;

// A row of the table sets the mark and class of type "05" and the number of book lines, along with
// the cells as they stand before the step and the eight cells expected after it.
struct Caso {
  const char* nombre;
  const char* marca;
  const char* clase;
  int lineas;          // 1 o 2 líneas de la factura, cada una base 100 y cuota 7
  const char* letra;   // de la línea que abre la fila
  const char* antes17; // columna 17 antes del paso
  const char* antes14; // columna 14 antes del paso
  // Columnas 6, 12, 14, 16, 17, 18, 33, 34 después.
  std::array<const char*, 8> despues;
};

class ClasificacionRecibidas : public prueba::PruebaRecibidas {
protected:
  // Sets the company's tax and regime (IGIC is regime 2, IVA is 1), writes the book, builds a
  // fresh reader on its first record, presets row 1 and runs one classification step.
  void Clasificar(const Caso& c, bool igic) {
    Programa& p = ElPrograma();
    p.EsEmpresaIVA = !igic;
    p.RegimenSeleccionado = igic ? 2 : 1;
    Marca("05", c.marca, c.clase);
    std::vector<LineaIva> lineas;
    // The first line has type "05", which carries the case's mark and class; any second line has
    // type "02". Each line has a quota of 7 and a REAGYP amount of 1.
    for (int i = 0; i < c.lineas; ++i)
      lineas.push_back(Recibida("F").Con(kTipoImpuesto, i == 0 ? "05" : "02").Con(kLetra, c.letra).Con(kCuota, 7.0)
                           .Con(kGrupo, kImporteReagyp, 1.0));
    EscribirLibro( lineas);
    // Rebuilding the reader for every case keeps the totals and the state from one case out of the
    // next.
    lectura = std::make_unique<recibidas::LecturaRecibidas>(v, tipos, "03", "03", false);
    recibidas::LecturaRecibidas& l = *lectura;
    l.FicheroLibroIVA.Open(libro);
    l.FicheroLibroIVA.MoveFirst();
    // The totals are set by hand to match the lines. With two lines the quota is 14 and REAGYP is
    // 2, so "16,00" in column 6 is their sum. The `noDeducible` value of 2.5 is what ND writes as
    // "2,50".
    l.lineasFactura = c.lineas;
    l.importes.cuota = 7.0 * c.lineas;
    l.importes.cuotaReagyp = 1.0 * c.lineas;
    l.importes.noDeducible = 2.5;
    // Filling each checked column with "·" tells a cell the step left alone apart from one it
    // cleared to "".
    for (int col : {6, 12, 14, 16, 17, 18, 33, 34}) v.rejilla.TextMatrix(1, col, "·");
    // Column 6 starts at "14,00", so an expected "0,00" means the step zeroed the quota.
    v.rejilla.TextMatrix(1, 6, "14,00");
    v.rejilla.TextMatrix(1, 17, c.antes17);
    v.rejilla.TextMatrix(1, 14, c.antes14);
    // An IGIC company runs `ClasificacionTipoIgic` and an IVA company runs `MarcasLineaIva`; the
    // cases of the two tests are not interchangeable.
    if (igic) recibidas::ClasificacionTipoIgic(l);
    else recibidas::MarcasLineaIva(l);
  }
  void Comprobar(const Caso& c) {
    const int cols[] = {6, 12, 14, 16, 17, 18, 33, 34};
    // The column number in the failure message locates the mismatch.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(C(1, cols[i]), c.despues[i]) << "columna " << cols[i];
  }
};

TEST_F(ClasificacionRecibidas, EmpresaDeIgic) {
  const Caso casos[] = {
      {"línea de IVA", "X1", "", 1, "S", "S1", "", {"14,00", "·", "", "N2", "", "", "·", "·"}},
      {"exenta E", "E", "", 1, "T", "", "", {"14,00", "·", "", "", "", "E2", "·", "·"}},
      {"marca P", "P", "", 1, "T", "", "", {"14,00", "F1", "", "", "", "", "·", "·"}},
      {"X1", "x1", "", 1, "T", "", "", {"0,00", "·", "", "", "", "E2", "·", "·"}},
      {"X3 sin causa", "X3", "", 1, "T", "", "", {"0,00", "·", "", "", "", "", "·", "·"}},
      {"X6", "X6", "", 1, "T", "", "", {"0,00", "·", "", "", "", "E8", "·", "·"}},
      {"X5 con 01", "X5", "", 1, "T", "", "01", {"0,00", "·", "01", "", "", "E5", "17", "·"}},
      {"X5 con otra", "X5", "", 1, "T", "", "02", {"0,00", "·", "01", "", "", "E5", "17", ""}},
      {"Y1 una línea", "", "Y1", 1, "T", "", "", {"0,00", "·", "", "N1", "", "", "·", "·"}},
      {"Y1 dos líneas", "", "Y1", 2, "T", "", "", {"16,00", "·", "", "N4", "", "", "·", "·"}},
      {"Y2 dos líneas", "", "Y2", 2, "T", "", "", {"16,00", "·", "", "N3", "", "", "·", "·"}},
      {"normal", "", "", 1, "T", "S2", "", {"14,00", "·", "", "", "S1", "", "·", "·"}},
      {"normal con S3", "", "", 1, "T", "S3", "", {"14,00", "·", "", "", "S3", "", "·", "·"}},
      {"marca y clase X: manda la clase", "X1", "X0", 1, "T", "", "", {"0,00", "·", "", "", "", "E1", "·", "·"}},
  };
  for (const Caso& c : casos) {
    // The case name is added to every failure reported inside this iteration.
    SCOPED_TRACE(c.nombre);
    Clasificar(c, true);
    Comprobar(c);
  }
  // Repeated only to read list 2: in IGIC the P mark becomes "F1" in column 12 and leaves this one
  // warning.
  Clasificar({"marca P", "P", "", 1, "T", "", "", {}}, true);
  EXPECT_EQ(Mensajes(2), std::vector<std::string>{"AVISO: LA CLAVE P ES EXCLUSIVA DEL RÉGIMEN DE IVA, SE CONSIDERARÁ "
                                                  "COMO NORMAL"});
}

TEST_F(ClasificacionRecibidas, EmpresaDeIva) {
  const Caso casos[] = {
      {"línea de IGIC", "X1", "", 1, "T", "S1", "", {"14,00", "·", "", "N2", "", "", "·", "·"}},
      {"exenta E", "E", "", 1, "S", "", "", {"14,00", "·", "", "", "", "E2", "·", "·"}},
      {"e pequeña no es E", "e", "", 1, "S", "S3", "", {"14,00", "·", "", "", "S1", "", "·", "·"}},
      {"marca P", "P", "", 1, "S", "", "", {"14,00", "·", "09", "", "", "E5", "·", "·"}},
      {"marca X deja la cuota", "x1", "", 1, "S", "", "", {"14,00", "·", "", "", "", "E2", "·", "·"}},
      {"X6", "X6", "", 1, "S", "", "", {"14,00", "·", "", "", "", "E6", "·", "·"}},
      {"X5 en empresa de IVA", "X5", "", 1, "S", "", "02", {"14,00", "·", "02", "", "", "E5", "·", "·"}},
      {"clase X pone cuota 0", "", "X2", 1, "S", "", "", {"0,00", "·", "", "", "", "E3", "·", "·"}},
      {"Y1 dos líneas", "", "Y1", 2, "S", "", "", {"16,00", "·", "", "N4", "", "", "·", "·"}},
      {"Y una línea", "", "Y", 1, "S", "", "", {"0,00", "·", "", "N2", "", "", "·", "·"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Clasificar(c, false);
    Comprobar(c);
  }
}

// X7 arrives by the mark and X8 by the class, and both give the same serious error in list 0.
// Column 29 is set to "ERROR" only when `ModoAutomatico` is on. In IGIC the same keys become
// exemption causes E6 and E7.
TEST_F(ClasificacionRecibidas, EnIvaLasClavesX7YX8SonErrorGraveYEnDesatendidoMarcanLaFila) {
  Clasificar({"X7", "X7", "", 1, "S", "", "", {}}, false);
  EXPECT_EQ(Mensajes(0), std::vector<std::string>{"ERROR GRAVE: LA CLAVE X7 ES EXCLUSIVA AL RÉGIMEN DE IGIC"});
  EXPECT_EQ(C(1, 29), "");
  ElPrograma().ModoAutomatico = true;
  Clasificar({"X8", "", "X8", 1, "S", "", "", {}}, false);
  EXPECT_EQ(Mensajes(0), std::vector<std::string>{"ERROR GRAVE: LA CLAVE X8 ES EXCLUSIVA AL RÉGIMEN DE IGIC"});
  EXPECT_EQ(C(1, 29), "ERROR");
  EXPECT_EQ(C(1, 18), "");
  // En IGIC son causas de exención.
  ElPrograma().ModoAutomatico = false;
  Clasificar({"X7", "X7", "", 1, "T", "", "", {}}, true);
  EXPECT_EQ(C(1, 18), "E6");
  Clasificar({"X8", "X8", "", 1, "T", "", "", {}}, true);
  EXPECT_EQ(C(1, 18), "E7");
}

TEST_F(ClasificacionRecibidas, NoDeducible) {
  Clasificar({"ND", "ND", "", 1, "S", "", "", {}}, false);
  // ND writes the non-deductible amount to column 35 in comma-decimal form and leaves column 16 as
  // it was.
  EXPECT_EQ(C(1, 35), "2,50");
  EXPECT_EQ(C(1, 16), "·");  // la marca ND sólo escribe la 35
}

}  // namespace
