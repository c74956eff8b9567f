// Pasos del registro de una factura recibida, cada uno solo sobre una fila y unas líneas de libro:
// periodo y ejercicio, emisor, tipo y rectificación, claves, total y número, descripción y marcas.
#include <gtest/gtest.h>

#include "RecibidasPrueba.h"
#include "common/Configuracion.h"
#include "vb/Formato.h"

namespace {

using namespace recibidas;
using namespace libroiva;
using prueba::LineaIva;
using prueba::Recibida;

// Adds nothing to the base fixture; Libro, Fila, Factura, P, fallos, rejilla, libro, lineas and
// reloj used below all come from it.
class RegistroRecibida : public prueba::PruebaRecibidas {};

TEST_F(RegistroRecibida, PeriodoYEjercicio) {
  // periodo and fechaLibro go into the invoice, porGrabacion sets the program's recording-date
  // flag, mesHoy is the clock month in 2026, and the last two fields are the expected period and
  // exercise texts.
  struct Caso {
    const char* periodo;
    const char* fechaLibro;
    bool porGrabacion;
    int mesHoy;
    const char* esperadoPeriodo;
    const char* esperadoEjercicio;
  } casos[] = {
      {"12", "05/03/24", false, 6, "12", "2024"},
      {"", "05/03/24", false, 6, "03", "2024"},
      // Fecha de grabación de enero del año siguiente para el periodo 12: el ejercicio de la empresa.
      {"12", "10/01/26", true, 2, "12", "2025"},
      {"12", "10/01/26", true, 12, "12", "2026"},
      {"", "10/01/26", true, 2, "01", "2026"},
      {"12", "10/01/26", false, 2, "12", "2026"},
  };
  // The book is written once for every case; only the invoice, the flag and the clock change
  // inside the loop.
  Libro({Recibida()});
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.periodo) + " " + c.fechaLibro + " mes " + std::to_string(c.mesHoy));
    ElPrograma().FechaGrabacionActiva = c.porGrabacion;
    // The clock month decides the by-recording cases with period 12 and a January 2026 date: in
    // February the exercise stays 2025, in December it becomes 2026.
    reloj->Poner(vb::Fecha::Desde(2026, c.mesHoy, 1));
    auto& f = Factura(Constructor::IVA);
    f.periodo = c.periodo;
    f.fechaLibro = c.fechaLibro;
    PeriodoEmisorFechas(f);
    EXPECT_EQ(P("Periodo").ComoTexto(), c.esperadoPeriodo);
    EXPECT_EQ(P("Ejercicio").ComoTexto(), c.esperadoEjercicio);
    // The expedition and operation dates are 1 March 2025 in every case, so neither depends on
    // periodo, fechaLibro or the clock.
    EXPECT_EQ(P("IDFactura_FechaExpedicion_dd_mm_yyyy").ComoFecha(), vb::Fecha::Desde(2025, 3, 1));
    EXPECT_EQ(vb::TextoAFecha(P("zOPT_FechaOperacion_dd_mm_yyyy").ComoTexto()), vb::Fecha::Desde(2025, 3, 1));
  }
}

// Una fecha del libro que no es fecha deja periodo y ejercicio sin poner; lo demás sigue.
TEST_F(RegistroRecibida, UnaFechaIlegibleSoloDejaSinPonerLoQueDependeDeElla) {
  // The invoice has no period and no book date, so neither can be derived.
  Libro({Recibida()});
  auto& f = Factura(Constructor::IVA);
  f.periodo = "";
  f.fechaLibro = "";
  PeriodoEmisorFechas(f);
  // Exactly these two failures are expected, in this order; the issuer NIF is still filled in
  // afterwards.
  EXPECT_EQ(fallos, (std::vector<int>{1031, 1032}));
  EXPECT_EQ(P("Periodo").ComoTexto(), "");
  EXPECT_EQ(P("IDFactura_IdEmisorNIF").ComoTexto(), "B11111111");
}

TEST_F(RegistroRecibida, FacturaSimplificadaYRegistroConRetraso) {
  struct Caso {
    Constructor c;
    bool octubre;
    const char* tipo;
    int marca;
    const char* celdaQueQueda;
  } casos[] = {
      {Constructor::IGIC_ANT, true, "F2", 1, ""},
      {Constructor::IGIC, false, "F2", 1, ""},
      {Constructor::IGIC, true, "F2", 0, "JA"},
      {Constructor::IGIC, true, "F1", 1, "JA"},
      {Constructor::IVA, true, "F1", 0, "JA"},
  };
  // The book line carries letter T in every case; the grid row and the constructor vary.
  Libro({Recibida().Con(kLetra, "T")});
  // The stored value has blanks around it, yet every case expects the earlier-registration mark to
  // be 1.
  UtilidadesHost().SaveSetting("RegPrevioGGEEoREDEME", " 1 ", "B12345674", "SII");
  for (const Caso& c : casos) {
    ElPrograma().DesdeOctubre2025 = c.octubre;
    ElPrograma().RegimenSeleccionado = EsIgic(c.c) ? 2 : 1;
    // Column 12 of row 1 holds the invoice type and column 18 starts as "JA"; only the first two
    // cases expect column 18 to be emptied.
    Fila(1, {{12, c.tipo}, {18, "JA"}});
    auto& f = Factura(c.c);
    PeriodoEmisorFechas(f);
    EXPECT_EQ(P("zOPT_Factura_Simplificada_7_2").ComoLargo(), c.marca) << c.tipo;
    EXPECT_EQ(rejilla.TextMatrix(1, 18), c.celdaQueQueda) << c.tipo;
    EXPECT_EQ(P("zOPT_RegPrevioGGEEoREDEMEoCompetencia").ComoLargo(), 1);
  }
}

TEST_F(RegistroRecibida, TipoDeFacturaYRectificacion) {
  // La rectificada: F-0 del mismo proveedor, base 50 y cuota 10,5 al 21 %.
  const LineaIva rectificada = Recibida("F-0", "5").Con(kFechaFactura, "10/02/25").Con(kBase, 50.0).Con(kCuota, 10.5);
  // letra and referencia go into the book line, tipo and marca into grid columns 12 and 13; the
  // rest are the expected type code, rectification kind, rectified number and base.
  struct Caso {
    Constructor c;
    const char* letra;
    const char* tipo;
    const char* marca;
    const char* referencia;
    int tipoFactura;
    int rectificativa;
    const char* numero;
    double base;
  } casos[] = {
      {Constructor::IVA, "S", "F1", "", "", 1, 0, "", 0},
      {Constructor::IVA, "S", "R4", "I", "F-0", 6, 1, "F-0", 0},
      {Constructor::IVA, "S", "R4", "S", "F-0", 6, 2, "F-0", 50},
      {Constructor::IVA, "S", "R4", "s", "  F-0 \vF-9", 6, 2, "F-0", 50},
      {Constructor::IVA, "S", "R4", " S", "F-0", 6, 1, "F-0", 0},
      {Constructor::IVA, "G", "F1", "S", "F-0", 1, 2, "F-0", 50},
      {Constructor::IVA, "S", "R4", "S", "NO-EXISTE", 6, 2, "", 0},
      {Constructor::IGIC, "T", "R4", "I", "F-0", 36, 1, "F-0", 0},
      {Constructor::IGIC, "T", "F1", "I", "F-0", 31, 0, "", 0},
      {Constructor::IVA, "V", "F1", "", "", 0, 0, "", 0},
      {Constructor::IGIC, "A", "F1", "", "", 0, 0, "", 0},
      {Constructor::IVA, "r", "F1", "", "", 0, 0, "", 0},
  };
  // Among the cases, marca "s" counts like "S" but " S" with a leading blank gives kind 1. The
  // reference "  F-0 \vF-9" finds F-0, and NO-EXISTE keeps kind 2 with no number and base 0.
  // Letters V, A and r give type 0.
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.letra) + " " + c.tipo + " '" + c.marca + "'");
    // Each case writes a fresh book holding the invoice and the rectified F-0 line it may point
    // to.
    Libro({Recibida().Con(kLetra, c.letra).Con(kRectificadaDua, c.referencia), rectificada});
    Fila(1, {{12, c.tipo}, {13, c.marca}});
    auto& f = Factura(c.c);
    PeriodoEmisorFechas(f);
    TipoYRectificacion(f);
    EXPECT_EQ(P("TipoFactura").ComoLargo(), c.tipoFactura);
    EXPECT_EQ(P("zOPT_TipoRectificativa").ComoLargo(), c.rectificativa);
    EXPECT_EQ(P("zOPT_FACT_Rectificadas_NumSerie").ComoTexto(), c.numero);
    EXPECT_DOUBLE_EQ(P("zOPT_Importe_Rectificadas_BASE").ComoDoble(), c.base);
    // The rectified date and cuota are only checked when a number or a base is expected.
    if (*c.numero) EXPECT_EQ(P("zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy").ComoFecha(), vb::Fecha::Desde(2025, 2, 10));
    if (c.base != 0) EXPECT_DOUBLE_EQ(P("zOPT_Importe_Rectificadas_CUOTA").ComoDoble(), 10.5);
    // No case, not even an unknown reference, reports a failure.
    EXPECT_TRUE(fallos.empty());
    // Both tables are closed before the book file is removed, and the next case writes a new book.
    libro.Close();
    lineas.Close();
    std::filesystem::remove(RutaLibro());
  }
}

// La rectificada con una fecha que no se lee: sólo la fecha queda sin poner; el número y los
// importes de la sustitución sí se ponen, y el fallo se informa.
TEST_F(RegistroRecibida, UnaFechaRectificadaIlegibleSoloDejaSinPonerLaFecha) {
  Libro({Recibida().Con(kRectificadaDua, "F-0"),
         Recibida("F-0", "5").Con(kFechaFactura, "").Con(kBase, 50.0).Con(kCuota, 10.5)});
  Fila(1, {{12, "R4"}, {13, "S"}});
  auto& f = Factura(Constructor::IVA);
  PeriodoEmisorFechas(f);
  // Failures from the earlier step are dropped so that the single one counted below comes from
  // TipoYRectificacion.
  fallos.clear();
  TipoYRectificacion(f);
  EXPECT_EQ(fallos.size(), 1u);
  EXPECT_EQ(P("zOPT_TipoRectificativa").ComoLargo(), 2);
  EXPECT_EQ(P("zOPT_FACT_Rectificadas_NumSerie").ComoTexto(), "F-0");
  EXPECT_TRUE(P("zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy").ComoFecha().EsCero());
  EXPECT_DOUBLE_EQ(P("zOPT_Importe_Rectificadas_BASE").ComoDoble(), 50);
  EXPECT_DOUBLE_EQ(P("zOPT_Importe_Rectificadas_CUOTA").ComoDoble(), 10.5);
}

TEST_F(RegistroRecibida, ClavesTotalYNumero) {
  // clave, clave1, clave2, total and tipo go into grid columns 14, 33, 34, 7 and 12; serie,
  // extendida and resumen go into the book line.
  struct Caso {
    Constructor c;
    const char* clave;
    const char* clave1;
    const char* clave2;
    const char* total;
    const char* tipo;
    const char* serie;
    const char* extendida;
    const char* resumen;
    int esperadaClave2;
    double coste;
    int macrodato;
    const char* numero;
    const char* fin;
  } casos[] = {
      {Constructor::IVA, "07", "", "RI", "121,00", "F1", "A", "", "", 0, 0, 0, "A F-1", ""},
      // Sin serie, el número es el del proveedor en los cuatro constructores (sin el blanco de la
      // unión).
      {Constructor::IVA, "01", "", "", "", "F1", "", "", "x", 0, 0, 0, "F-1", ""},
      {Constructor::IVA_ANT, "01", "", "", "", "F1", "", "", "", 0, 0, 0, "F-1", ""},
      {Constructor::IGIC, "01", "", "", "", "F1", "", "", "", 0, 0, 0, "F-1", ""},
      {Constructor::IVA, "01", "", "", "100.000.000,00", "F1", "A", "", "", 0, 0, 0, "A F-1", ""},
      // Todos los constructores marcan el macrodato.
      {Constructor::IVA_ANT, "01", "", "", "100.000.000,01", "F1", "A", "1234567890123456", "", 0, 0, 1, "A F-1", ""},
      {Constructor::IGIC, "06", "", "06", "200.000.000,00", "F1", "A", "12345678901234567", "", 6, 100, 1,
       "A 12345678901234567", ""},
      {Constructor::IGIC, "01", "", "06", "", "F1", "A", "", "", 6, 0, 0, "A F-1", ""},
      {Constructor::IVA, "01", "", "", "", "F4", "A", "", "1|50|99", 0, 0, 0, "A F-1 1", "A 50"},
      {Constructor::IVA, "01", "", "", "", "F4", "A", "", "50", 0, 0, 0, "A F-1 50", ""},
      // El final de tramo vacío deja la serie (la librería lo escribe recortado).
      {Constructor::IGIC, "01", "", "", "", "F4", "A", "", "1|", 0, 0, 0, "A F-1 1", "A"},
  };
  // The October 2025 flag is on for every case.
  ElPrograma().DesdeOctubre2025 = true;
  // The number is "A F-1" with series A and "F-1" without. A 17-digit extended number replaces F-1
  // and a 16-digit one does not. A total of 100.000.000,01 sets the big-amount mark and
  // 100.000.000,00 does not. With type F4 and summary "1|50|99" the number gains " 1" and the end
  // becomes "A 50".
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.clave) + " " + c.total + " " + c.resumen);
    ElPrograma().RegimenSeleccionado = EsIgic(c.c) ? 2 : 1;
    Libro({Recibida().Con(kSerie, c.serie).Con(kFacturaExtendida, c.extendida).Con(kGrupo, kFacturasResumen, c.resumen)});
    Fila(1, {{14, c.clave}, {33, c.clave1}, {34, c.clave2}, {7, c.total}, {12, c.tipo}});
    auto& f = Factura(c.c);
    ClavesTotalNumero(f);
    // The expected main key is the numeric value of the text in column 14.
    EXPECT_EQ(P("ClaveRegimenEspecial").ComoLargo(), vb::Val(c.clave));
    EXPECT_EQ(P("zOPT_ClaveRegimenEspecial2").ComoLargo(), c.esperadaClave2);
    EXPECT_DOUBLE_EQ(P("zOPT_Base_Imponible_Coste").ComoDoble(), c.coste);
    EXPECT_EQ(P("zOPT_Macrodato").ComoLargo(), c.macrodato);
    EXPECT_EQ(P("IDFactura_NumSerieFacturaEmisor").ComoTexto(), c.numero);
    EXPECT_EQ(P("zOP_IDFactura_NumSerieFacturaEmisorResumenFin").ComoTexto(), c.fin);
    libro.Close();
    lineas.Close();
    std::filesystem::remove(RutaLibro());
  }
}

TEST_F(RegistroRecibida, DescripcionYMarcas) {
  // documento and extendida go into the book line; clave, noSujeta and sujeta go into grid columns
  // 14, 16 and 17.
  struct Caso {
    Constructor c;
    const char* documento;
    const char* extendida;
    const char* clave;
    const char* noSujeta;
    const char* sujeta;
    const char* descripcion;
    int exenta;
    int noSujetaParte;
    bool inversion;
  } casos[] = {
      {Constructor::IVA, "  ", "", "01", "N2", " S2 ", "Compras Mercancía Factura F-1", 1, 0, true},
      {Constructor::IVA, "Gasoil", "", "14", "N3", "s2", "Registro del Primer semestre", 0, 1, false},
      {Constructor::IGIC, "", "1234567890123456", "01", "", "S2x", "Compras Mercancía Factura F-1", 0, 0, false},
      {Constructor::IGIC, "", "12345678901234567", " 14", "", "", "Registro del Primer semestre", 0, 0, false},
      {Constructor::IVA_ANT, "", "12345678901234567", "01", "N1", "", "Compras Mercancía Factura 12345678901234567", 1, 0,
       false},
  };
  // With this setting stored, every case expects the external reference "000010".
  UtilidadesHost().SaveSetting("IncluirAsiento", " 1 ", "B12345674", "SII");
  // Sujeta " S2 " marks reverse charge but "s2" and "S2x" do not, so blanks are trimmed and case
  // matters. Key 14, even as " 14", gives the semester description. Only IVA_ANT puts the 17-digit
  // extended number into the description.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.descripcion);
    Libro({Recibida().Con(kDescripcionDocumento, c.documento).Con(kFacturaExtendida, c.extendida)});
    Fila(1, {{14, c.clave}, {16, c.noSujeta}, {17, c.sujeta}});
    auto& f = Factura(c.c);
    DescripcionYMarcas(f);
    EXPECT_EQ(P("DescripcionOperacion").ComoTexto(), c.descripcion);
    EXPECT_EQ(P("zopt_Factura_Exenta").ComoLargo(), c.exenta);
    EXPECT_EQ(P("zopt_Factura_NoSujetaParte").ComoLargo(), c.noSujetaParte);
    EXPECT_EQ(P("EsInversionSujetoPasivo").ComoBooleano(), c.inversion);
    // The external reference does not depend on any field of the case.
    EXPECT_EQ(P("zOPT_Referencia_Externa").ComoTexto(), "000010");
    libro.Close();
    lineas.Close();
    std::filesystem::remove(RutaLibro());
  }
}

TEST_F(RegistroRecibida, Articulo25ConLaClave17) {
  // clave2 goes into grid column 34; pago and bien into the book line's article-25 group.
  struct Caso {
    const char* clave2;
    const char* pago;
    const char* bien;
    int esperadoPago;
    int esperadoBien;
  } casos[] = {
      {"17", "s", "1", 1, 0}, {"17", "S", "02", 1, 1}, {"17", " S", "6", 0, 2}, {"17", "N", "", 0, 2}, {"", "S", "01", 0, 2},
  };
  // With key 17, payment "s" or "S" gives 1, while " S" and "N" give 0; goods "1" gives 0, "02"
  // gives 1, and "6" or empty give 2. Without key 17 the result is 0 and 2 whatever the line says.
  for (const Caso& c : casos) {
    Libro({Recibida().Con(kLetra, "T").Con(kGrupo, kPagoAnticipadoArt25, c.pago).Con(kGrupo, kTipoBienArt25, c.bien)});
    Fila(1, {{34, c.clave2}});
    auto& f = Factura(Constructor::IGIC_ANT);
    // Both steps run on the same invoice before the article-25 marks are read.
    ClavesTotalNumero(f);
    DescripcionYMarcas(f);
    EXPECT_EQ(P("zOPT_Pago_Anticipado_Art_25").ComoLargo(), c.esperadoPago) << c.pago << "/" << c.bien;
    EXPECT_EQ(P("zOPT_Tipo_Bien_Art_25").ComoLargo(), c.esperadoBien) << c.pago << "/" << c.bien;
    libro.Close();
    lineas.Close();
    std::filesystem::remove(RutaLibro());
  }
}

}  // namespace
