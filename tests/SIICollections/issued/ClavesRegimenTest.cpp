// Claves de régimen de las líneas de emitidas y su unión en la factura.
#include <gtest/gtest.h>

#include "common/Programa.h"
#include "issued/ClavesRegimen.h"
#include "issued/RegistrosEmitidas.h"
#include "vb/Texto.h"

namespace {

class ClavesRegimen : public ::testing::Test {
protected:
  // Reset before and after every test. ElPrograma() holds process-wide flags that PonerBanderas
  // overwrites on every row, so a reset only at the start would leave the last row's flags in
  // place for the next test.
  void SetUp() override { ReiniciarPrograma(); }
  void TearDown() override { ReiniciarPrograma(); }
};

// Banderas de un caso, por letras: I empresa de IGIC, C criterio de caja, V agencia de viajes,
// A arte, O oro, E entidades (IVA o IGIC según la empresa), M minorista, P pequeño empresario.
void PonerBanderas(const std::string& b) {
  Programa& p = ElPrograma();
  auto tiene = [&](char c) { return b.find(c) != std::string::npos; };
  // IVA is the default: only 'I' clears it. An empty string therefore means an IVA company with no
  // special flags, which is the base row of each table below.
  p.EsEmpresaIVA = !tiene('I');
  p.CriterioCaja2 = tiene('C');
  p.EsAgenciaViajes = tiene('V');
  p.EsArteAntiguedades = tiene('A');
  p.EsOroInversion = tiene('O');
  // 'E' turns on just one of the two entity flags, chosen by the company's tax. So "E"/"EO" and
  // "IE" reach different branches of the same rule.
  p.EsEntidadesIVA = tiene('E') && p.EsEmpresaIVA;
  p.EsEntidadesIGIC = tiene('E') && !p.EsEmpresaIVA;
  p.EsComercianteMinorista = tiene('M');
  p.EsPequenoEmpresario = tiene('P');
}

// Runs every row through AsignarClavesRegimenEmitida and compares the three keys it writes (main,
// additional 1, additional 2) with the expected triple.
TEST_F(ClavesRegimen, ClavesDeUnaLinea) {
  struct Caso {
    const char* banderas;
    const char* letra;
    const char* clave;
    const char* clase;
    const char* retencion;
    ClavesLinea esperadas;
  };
  // Each row is flags, letter, operation key, class, retention text, then the expected keys. For
  // example, flags "CV" with letter "R" and key "W" expect 07,05,08, while dropping 'V' gives
  // 07,08. The "RG" rows use the same flags as other rows and still expect plain 01. For
  // arrendamientos, retention "0" and an empty retention both give 12, and "-3" with key "DR"
  // gives 11.
  const Caso casos[] = {
      // Tabla A, IVA.
      {"", "R", "S1", "", "0", {"01", "", ""}},
      {"", "C", "S1", "", "0", {"08", "01", ""}},
      {"", "", "", "", "0", {"08", "01", ""}},  // letra vacía: de IGIC
      {"CV", "R", "", "", "0", {"07", "05", "01"}},
      {"CA", "R", "", "", "0", {"07", "03", "01"}},
      {"C", "R", "", "", "0", {"07", "01", ""}},
      {"VE", "R", "", "", "0", {"05", "06", "01"}},
      {"V", "C", "", "", "0", {"05", "08", "01"}},
      {"V", "R", "", "", "0", {"05", "01", ""}},
      {"AO", "R", "", "", "0", {"03", "", ""}},
      {"EO", "R", "", "", "0", {"06", "", ""}},
      {"O", "R", "", "", "0", {"04", "", ""}},
      // Tabla A, IGIC.
      {"I", "C", "", "", "0", {"01", "", ""}},
      {"I", "R", "", "", "0", {"08", "01", ""}},
      {"ICVM", "C", "", "", "0", {"07", "05", "17"}},
      {"ICV", "C", "", "", "0", {"07", "05", "01"}},
      {"ICM", "C", "", "", "0", {"07", "01", "17"}},
      {"ICA", "C", "", "", "0", {"07", "03", "01"}},
      {"IC", "C", "", "", "0", {"07", "01", ""}},
      {"IVM", "C", "", "", "0", {"05", "01", "17"}},
      {"IV", "C", "", "", "0", {"05", "01", ""}},
      {"IPM", "C", "", "", "0", {"18", "17", ""}},
      {"IP", "C", "", "", "0", {"19", "", ""}},
      {"IM", "C", "", "", "0", {"01", "17", ""}},
      {"IA", "C", "", "", "0", {"03", "01", ""}},
      {"IO", "C", "", "", "0", {"04", "", ""}},
      {"IE", "C", "", "", "0", {"06", "", ""}},
      // Elección por la clase cuando falta la clave de operación.
      {"", "R", "S1", "ES", "0", {"01", "02", ""}},
      {"", "R", "", "ES", "0", {"01", "", ""}},
      {"I", "C", "", "X5", "0", {"01", "19", ""}},
      {"", "C", "", "Y", "0", {"08", "01", ""}},
      {"", "R", "", "Z9", "0", {"01", "", ""}},
      // Respuestas fijas.
      {"C", "R", "OB", "", "0", {"02", "", ""}},
      {"", "R", "JE", "", "0", {"01", "02", ""}},
      {"", "R", "H", "", "0", {"04", "", ""}},
      {"", "R", "PS", "", "0", {"01", "", ""}},
      {"", "R", "T", "", "0", {"10", "", ""}},
      {"", "R", "ON", "", "0", {"17", "", ""}},
      {"", "R", "ES", "", "0", {"02", "", ""}},
      {"C", "R", "N", "", "0", {"07", "09", ""}},
      {"", "R", "N", "", "0", {"09", "", ""}},
      {"C", "R", "QA", "", "0", {"07", "03", "01"}},
      {"", "R", "Q", "", "0", {"03", "01", ""}},
      // Tabla B (servicios).
      {"C", "C", "M", "", "0", {"07", "15", ""}},
      {"E", "C", "M", "", "0", {"06", "15", ""}},
      {"", "C", "M", "", "0", {"15", "", ""}},
      {"IE", "R", "M", "", "0", {"06", "15", ""}},
      {"IP", "R", "M", "", "0", {"18", "15", ""}},
      {"I", "R", "M", "", "0", {"15", "", ""}},
      // Tabla C (arrendamientos).
      {"", "R", "R", "", "0", {"12", "", ""}},
      {"", "R", "DR", "", "-3", {"11", "", ""}},
      {"", "R", "R", "", "", {"12", "", ""}},
      {"", "C", "R", "", "15", {"08", "11", ""}},
      {"I", "C", "R", "", "0", {"11", "", ""}},
      // "RG": las banderas especiales no cuentan.
      {"CV", "R", "RG", "", "0", {"01", "", ""}},
      {"ICVM", "C", "RG", "", "0", {"01", "", ""}},
      // Tabla D (intracomunitarias).
      {"CV", "R", "W", "", "0", {"07", "05", "08"}},
      {"C", "R", "W", "", "0", {"07", "08", ""}},
      {"IV", "C", "W", "", "0", {"05", "08", ""}},
      {"", "R", "W", "", "0", {"08", "01", ""}},
      // X5: tabla A; en IGIC "01", "19".
      {"", "R", "X5", "", "0", {"01", "", ""}},
      {"IM", "C", "X5", "", "0", {"01", "19", ""}},
      // Tabla E (recargo de equivalencia).
      {"CV", "C", "Y", "", "0", {"07", "05", "08"}},
      {"CV", "R", "YS", "", "0", {"07", "05", "01"}},
      {"C", "C", "Y", "", "0", {"07", "08", "01"}},
      {"C", "R", "Y", "", "0", {"07", "01", ""}},
      {"", "R", "Y", "", "0", {"01", "", ""}},
      {"ICV", "R", "Y", "", "0", {"07", "05", "08"}},
      {"IC", "R", "Y", "", "0", {"07", "08", "01"}},
      {"IM", "C", "Y", "", "0", {"01", "17", ""}},
      {"IM", "R", "Y", "", "0", {"08", "01", "17"}},
      {"I", "R", "YS", "", "0", {"08", "01", ""}},
      {"I", "C", "Y", "", "0", {"01", "", ""}},
      // Claves sin fila: tabla A.
      {"", "R", "X0", "", "0", {"01", "", ""}},
      {"", "R", "ZZ", "ES", "0", {"01", "", ""}},
  };
  for (const Caso& c : casos) {
    PonerBanderas(c.banderas);
    // Pre-filling both additional keys with "99" makes a call that skips writing one of them fail.
    // No expected triple contains "99".
    std::string principal, a1 = "99", a2 = "99";  // las tres se escriben siempre
    // A fresh std::string for each row, so any change the call makes to the retention cannot carry
    // into later rows.
    std::string retencion = c.retencion;
    AsignarClavesRegimenEmitida(c.letra, c.clave, c.clase, principal, a1, a2, retencion);
    // With about ninety rows in one loop, the message repeats the row's inputs and the keys
    // actually produced, so a failure points to its row.
    EXPECT_EQ((ClavesLinea{principal, a1, a2}), c.esperadas)
        << "banderas " << c.banderas << " letra " << c.letra << " clave " << c.clave << " clase " << c.clase
        << " -> " << principal << "," << a1 << "," << a2;
  }
}

// Une las líneas de una factura, una tras otra, y devuelve el registro.
struct Union {
  // Record that the lines are merged into. Its three regime-key fields, state and incidence text
  // are what the tests read back.
  COLEMITIDAS registro;
  ListasIncidencias listas;
  // s1, s2 and s3 are passed to every call and live as long as the Union. Whatever the function
  // keeps in them carries from one line to the next, so a whole invoice must go through one Union
  // object in line order.
  std::string s1, s2, s3, incidencia;
  // The "P\t" prefix shows up at the start of each text added to the lists and to field 50, but
  // not in incidencia, as the conflict test checks.
  void Linea(const ClavesLinea& n) {
    ComprobarConflictoRegimenes(registro, listas, s1, s2, s3, n.principal, n.adicional1, n.adicional2, "P\t",
                                incidencia);
  }
  ClavesLinea EnRegistro() const {
    return {registro.COLEM17FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIA,
            registro.COLEM18FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL1,
            registro.COLEM19FACTURAEXPEDIDACLAVEREGIMENESPECIALOTRANSCENDENCIAADICIONAL2};
  }
};

TEST_F(ClavesRegimen, UnionDeLineasSinConflicto) {
  struct Caso {
    std::vector<ClavesLinea> lineas;
    ClavesLinea esperadas;
  };
  // Checks that the result does not depend on order: 01 then 02 and 02 then 01 both give 01,02,
  // and repeated lines add nothing. A later additional key does not replace one already set: 01,15
  // followed by 01,17 keeps 15.
  const Caso casos[] = {
      {{{"01", "", ""}}, {"01", "", ""}},
      {{{"01", "", ""}, {"02", "", ""}}, {"01", "02", ""}},
      {{{"02", "", ""}, {"01", "", ""}}, {"01", "02", ""}},
      {{{"01", "", ""}, {"02", "", ""}, {"02", "", ""}}, {"01", "02", ""}},
      {{{"02", "", ""}, {"01", "", ""}, {"01", "", ""}}, {"01", "02", ""}},
      {{{"01", "", ""}, {"01", "17", "19"}}, {"01", "17", "19"}},
      {{{"01", "15", ""}, {"01", "17", ""}}, {"01", "15", ""}},
      {{{"01", "", ""}, {"07", "01", ""}}, {"07", "01", ""}},
      // Misma clave especial: la adicional 1 de la línea si no está vacía; la 2 sólo si la
      // factura ya tenía una (aunque la línea la traiga vacía).
      {{{"07", "05", ""}, {"07", "03", "01"}}, {"07", "03", ""}},
      {{{"07", "05", "08"}, {"07", "", ""}}, {"07", "05", ""}},
      {{{"07", "05", "08"}, {"07", "03", "01"}}, {"07", "03", "01"}},
  };
  // Each case gets a new Union, so no record or carried strings from an earlier case affect it.
  for (const Caso& c : casos) {
    Union u;
    for (const ClavesLinea& l : c.lineas) u.Linea(l);
    EXPECT_EQ(u.EnRegistro(), c.esperadas) << c.lineas.size() << " líneas, primera " << c.lineas[0].principal;
    EXPECT_EQ(u.registro.COLEM00ESTADOFACTURA, 0);
    EXPECT_EQ(u.registro.COLEM50INCIDENCIASFRA, "");
  }
}

TEST_F(ClavesRegimen, ConflictoGanaLaLineaConIncidencia) {
  const std::string texto = "ERROR: LA FACTURA TIENE MULTIPLES RÉGIMENES QUE ESTÁN EN CONFLICTO: 07 Y 05.\r\n";
  struct Caso {
    int32_t nivelAntes, nivelDespues;
  };
  // State before and after the conflict: 0 and 1 become 2, 3 stays 3, and 4 becomes 2. So the
  // state is not simply raised to a minimum.
  for (const Caso c : {Caso{0, 2}, Caso{1, 2}, Caso{3, 3}, Caso{4, 2}}) {
    Union u;
    u.registro.COLEM00ESTADOFACTURA = c.nivelAntes;
    u.Linea({"07", "01", ""});
    u.Linea({"05", "08", "01"});
    EXPECT_EQ(u.EnRegistro(), (ClavesLinea{"05", "08", "01"}));
    EXPECT_EQ(u.registro.COLEM00ESTADOFACTURA, c.nivelDespues);
    EXPECT_EQ(u.incidencia, texto);
    // The message goes into list 1 and field 50 with the "P\t" prefix, while incidencia holds it
    // bare. The next line checks that lists 0 and 2 stay empty.
    EXPECT_EQ(u.listas[1].Text(), "P\t" + texto);
    EXPECT_EQ(u.registro.COLEM50INCIDENCIASFRA, "P\t" + texto);
    EXPECT_EQ(u.listas[0].Text() + u.listas[2].Text(), "");
  }
}

}  // namespace
