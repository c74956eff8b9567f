// Desglose de impuestos de una línea de emitidas: causas de exención, entradas no exentas con sus
// comprobaciones por año e importes no sujetos.
#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "host/RegistrosLibroIva.h"
#include "issued/DesgloseEmitidas.h"
#include "issued/RegistrosEmitidas.h"

namespace {

using prueba::PruebaConPrograma;

// The fixture fields live for the whole test and each Linea call adds to them, so the order of
// lines in a test matters. Tests that need separate cases reset them by hand.
class DesgloseEmitidas : public PruebaConPrograma {
protected:
  COLEMITIDAS registro;
  DETEMITIDAS desglose;
  ListasIncidencias listas;
  std::string incidencia;
  double cuota = 0, baseExenta = 0;

  // Every test pairs an IVA company with regime 1 and an IGIC company with regime 2.
  void Empresa(bool iva, int regimen) {
    ElPrograma().EsEmpresaIVA = iva;
    ElPrograma().RegimenSeleccionado = regimen;
  }
  // The record's issue date is set before each call, so the year checks in AsignarDesgloseEmitida
  // see the date given to that line.
  void Linea(int tipo, const std::string& clave, const std::string& clase, const DETIVAIGIC& l,
             const std::string& fecha = "15/01/2025") {
    registro.COLEM06FECHAEXPEDICIONFACTURAEMISOR = fecha;
    AsignarDesgloseEmitida(registro, desglose, l, tipo, clave, clase, "P\t", listas, incidencia, cuota, baseExenta);
  }
  // Tax rate and recargo are passed as text, as in the book; the tests use comma decimals such as
  // "5,2". Defaults: rate "21", no recargo.
  static DETIVAIGIC L(double base, double cuotaLinea, const std::string& tipo = "21", const std::string& re = "0",
                      double cuotaRe = 0) {
    DETIVAIGIC l;
    l.IVABASE = base;
    l.IVACUOTAIVAIGIC = cuotaLinea;
    l.IVAPORCIVAIGIC = tipo;
    l.IVARE = re;
    l.IVACUOTARE = cuotaRe;
    return l;
  }
};

// CausaExencionEmitida depends on company tax, operation type, key and class. "OT" gives E8 under
// IGIC but E6 with an error under IVA. "EI" gives E3 for type 5 and the fallback for type 9. X7
// and X8 fall back to E6 with an IGIC-only error under IVA. Under IGIC, X8 with type 9 gives E7,
// while X7 gives E6 with no error.
TEST_F(DesgloseEmitidas, CausaDeExencionPorTipoEmpresaYRegimen) {
  const std::string kPorOtrosIva =
      "ERROR: NO SE HA PODIDO ASIGNAR LA CLAVE DE EXENCIÓN. SE HA ASIGNADO LA CLAVE X6, EXENTA POR OTROS";
  const std::string kPorOtrosIgic =
      "ERROR: NO SE HA PODIDO ASIGNAR LA CLAVE DE EXENCIÓN. SE HA ASIGNADO LA CLAVE X8, EXENTA POR OTROS";
  const std::string kX8 = "ERROR: LA CLAVE X8 ES EXCLUSIVA AL RÉGIMEN DE IGIC. SE HA ASIGNADO LA CLAVE X6, EXENTA POR OTROS";
  const std::string kX7 = "ERROR: LA CLAVE X7 ES EXCLUSIVA AL RÉGIMEN DE IGIC. SE HA ASIGNADO LA CLAVE X6, EXENTA POR OTROS";
  struct Caso {
    bool iva;
    int regimen;
    int tipo;
    const char* clave;
    const char* clase;
    std::string causa, error;
  };
  const Caso casos[] = {
      {false, 2, 1, "OT", "", "E8", ""},
      {true, 1, 1, "OT", "", "E6", kPorOtrosIva},  // "OT" sólo en régimen de IGIC
      {true, 1, 1, "J", "ES", "E2", ""},
      {false, 2, 1, "A", "", "E8", ""},
      {true, 1, 5, "ES", "", "E2", ""},
      {true, 1, 1, "ES", "", "E6", kPorOtrosIva},
      {true, 1, 9, "PI", "", "E5", ""},
      {false, 2, 9, "P", "", "E2", ""},
      {true, 1, 9, "X0", "", "E1", ""},
      {true, 1, 5, "S1", "X1", "E2", ""},
      {true, 1, 1, "X2", "", "E3", ""},
      {true, 1, 1, "E", "", "E2", ""},
      {true, 1, 5, "E", "", "E3", ""},
      {true, 1, 9, "E", "", "E2", ""},
      {true, 1, 5, "EI", "", "E3", ""},
      {true, 1, 9, "EI", "", "E6", kPorOtrosIva},
      {false, 2, 9, "EI", "", "E8", kPorOtrosIgic},
      {true, 1, 1, "X4", "", "E4", ""},
      {true, 1, 1, "", "X5", "E5", ""},
      {false, 2, 5, "", "X6", "E8", ""},
      {true, 1, 5, "", "X6", "E6", ""},
      {true, 1, 1, "X7", "", "E6", kX7},
      {false, 2, 1, "X7", "", "E6", ""},
      {true, 1, 1, "X8", "", "E6", kX8},
      {false, 2, 9, "X8", "", "E7", ""},
      {true, 1, 1, "S1", "X3", "E6", kPorOtrosIva},
      {false, 2, 1, "S1", "X3", "E8", kPorOtrosIgic},
  };
  for (const Caso& c : casos) {
    Empresa(c.iva, c.regimen);
    const CausaExencion r = CausaExencionEmitida(c.tipo, c.clave, c.clase);
    EXPECT_EQ(r.causa, c.causa) << c.tipo << " " << c.clave << "/" << c.clase << " iva " << c.iva;
    EXPECT_EQ(r.error, c.error) << c.tipo << " " << c.clave << "/" << c.clase << " iva " << c.iva;
  }
}

// Types 1, 5 and 9 go into three different exempt collections. Only type 1 keeps its base
// unrounded and adds it to baseExenta. Type 5 rounds 50.005 to 50.01, and type 9 rounds 20.004 to
// 20.0. The 0.01 tax on the type 9 line adds the second error, and both errors are copied to field
// 50 with state 2.
TEST_F(DesgloseEmitidas, EntradasExentasEnSuColeccionConLaCuotaDeExportacion) {
  Empresa(true, 1);
  Linea(1, "X8", "", L(100.005, 0));
  Linea(5, "X1", "", L(50.005, 0));
  Linea(9, "E", "", L(20.004, 0.01));
  ASSERT_EQ(desglose.DETEM02DESGLOSEFACTURASUJETAEXENTA->Count(), 1);
  auto e1 = ElementoDe<DETEMSUJEX>(desglose.DETEM02DESGLOSEFACTURASUJETAEXENTA->Item(1));
  EXPECT_EQ(e1->DETEMSUJEX01DETALLEXENTACAUSAEXENCION, "E6");
  EXPECT_DOUBLE_EQ(e1->DETEMSUJEX02DETALLEXENTABASEIMPONIBLE, 100.005);  // sin redondear en el tipo 1
  EXPECT_DOUBLE_EQ(baseExenta, 100.005);                                  // sólo el tipo 1 suma
  auto e5 = ElementoDe<DETEMPSSUEX>(desglose.DETEM07DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETAEXENTA->Item(1));
  EXPECT_DOUBLE_EQ(e5->DETEMPSSUEX02DETALLEEXENTABASEIMPONIBLE, 50.01);
  auto e9 = ElementoDe<DETEMENSUEX>(desglose.DETEM12DESGLOSETIPOOPERACIONENTREGASUJETAEXENTA->Item(1));
  EXPECT_EQ(e9->DETEMENSUEX01DETALLEEXENTACAUSAEXENCION, "E2");
  EXPECT_DOUBLE_EQ(e9->DETEMENSUEX02DETALLEEXENTABASEIMPONIBLE, 20.0);
  EXPECT_EQ(registro.COLEM00ESTADOFACTURA, 2);
  EXPECT_EQ(listas[1].Text(),
            "P\tERROR: LA CLAVE X8 ES EXCLUSIVA AL RÉGIMEN DE IGIC. SE HA ASIGNADO LA CLAVE X6, EXENTA POR OTROS\r\n"
            "P\tERROR: LA EXPORTACIÓN TIENE UNA CUOTA DE IMPUESTO EN EL LIBRO. EL TOTAL FACTURA NO COINCIDIRÁ CON LA "
            "BASE, CORRIJA EN VELMORIX\r\n");
  EXPECT_EQ(registro.COLEM50INCIDENCIASFRA, listas[1].Text());
}

// Levels 3 and 4 are not changed by an error that on its own leaves level 2. Both passes use the
// same fixture, so the second pass adds to the first pass's breakdown and lists.
TEST_F(DesgloseEmitidas, UnErrorDejaElNivelGraveYElDeAsientoConComa) {
  Empresa(true, 1);
  for (int nivel : {3, 4}) {
    registro.COLEM00ESTADOFACTURA = nivel;
    Linea(1, "X8", "", L(1, 0));
    EXPECT_EQ(registro.COLEM00ESTADOFACTURA, nivel);
  }
}

// Each case books a line with base 100, tax 21.004 and recargo 5.2 under key "S1". Every grave
// message is checked in order in list 2, and state 3 is expected whenever there is at least one.
TEST_F(DesgloseEmitidas, EntradasNoExentasYSusComprobaciones) {
  struct Caso {
    bool iva;
    int tipo;
    const char* tipoImpositivo;
    const char* recargo;
    const char* fecha;
    std::vector<std::string> graves;  // textos esperados en la lista 2, en orden
  };
  const std::string kHasta2012 = "% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN INFERIOR O IGUAL AL AÑO 2012";
  const std::string kInversion =
      "ERROR GRAVE: LA INVERSIÓN DE SUJETO PASIVO TIENE ASIGNADO UN TIPO IMPOSITIVO QUE NO ES CERO, HACIENDA DENEGARÁ "
      "LA FACTURA";
  // With rate 16 and recargo 4 on an inversion line dated after the allowed years, three errors
  // are expected in order: inversion, rate, recargo. "7,00" passes where "7" fails for the same
  // date because the rate is compared as text.
  const Caso casos[] = {
      {true, 3, "0", "0", "01/02/2025", {}},
      {true, 3, "21", "0", "01/02/2025", {kInversion}},
      {true, 2, "18", "0", "01/02/2013", {"ERROR GRAVE: EL TIPO IMPOSITIVO 18" + kHasta2012}},
      {true, 2, "18", "0", "31/12/2012", {}},
      {true, 6, "18", "0", "01/02/2013", {}},  // servicios: sin prueba de tipo en IVA
      {true, 3, "16", "4", "01/02/2014",
       {kInversion, "ERROR GRAVE: EL TIPO IMPOSITIVO 16" + kHasta2012, "ERROR GRAVE: EL RECARGO DE EQUIVALENCIA 4" + kHasta2012}},
      {false, 10, "7", "0", "01/02/2019",
       {"ERROR GRAVE: EL TIPO IMPOSITIVO 7% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012 E "
        "INFERIOR O IGUAL A 2018"}},
      {false, 2, "7", "0", "01/02/2018", {}},
      {false, 2, "7", "0", "01/02/2020", {}},
      {false, 2, "7,00", "0", "01/02/2019", {}},  // se comparan los textos
      {false, 11, "13,5", "0", "01/02/2021", {}},  // entregas: sin prueba de 13,5
      {false, 2, "13,5", "0", "01/02/2021",
       {"ERROR GRAVE: EL TIPO IMPOSITIVO 13,5% SOLO ES PERMITIDO PARA FECHA DE OPERACIÓN SUPERIOR O IGUAL AL AÑO 2012 "
        "E INFERIOR O IGUAL A 2019"}},
      {false, 7, "4,5", "0", "01/02/2013", {"ERROR GRAVE: EL TIPO IMPOSITIVO 4,5" + kHasta2012}},
  };
  for (const Caso& c : casos) {
    // Reset so that each case starts with an empty record, breakdown, lists and invoice tax.
    // baseExenta is not reset because no case here is exempt.
    registro = COLEMITIDAS{};
    desglose = DETEMITIDAS{};
    listas = ListasIncidencias{};
    cuota = 0;
    Empresa(c.iva, c.iva ? 1 : 2);
    Linea(c.tipo, "S1", "", L(100, 21.004, c.tipoImpositivo, c.recargo, 5.2), c.fecha);
    std::string esperado;
    for (const std::string& g : c.graves) esperado += "P\t" + g + "\r\n";
    EXPECT_EQ(listas[2].Text(), esperado) << c.tipo << " " << c.tipoImpositivo << " " << c.fecha;
    EXPECT_EQ(registro.COLEM00ESTADOFACTURA, c.graves.empty() ? 0 : 3);
    // The invoice tax keeps the line's 21.004 unrounded, even when grave errors are logged.
    EXPECT_DOUBLE_EQ(cuota, 21.004);
  }
}

// Type 2 goes to the subject, non-exempt invoice collection. Type 7 goes to services and type 11
// to deliveries, each with "S2" for keys "IA" and "IB".
TEST_F(DesgloseEmitidas, LaEntradaNoExentaLlevaSuClaseTipoYRecargoSegunElDesglose) {
  Empresa(true, 1);
  Linea(2, "S1", "", L(100.004, 21.005, "21", "5,2", 5.205));
  Linea(7, "IA", "", L(10, 0, "0"));
  Linea(11, "IB", "", L(30, 0, "0", "1,4", 0.42));
  auto f = ElementoDe<DETEMSUJNOEX>(desglose.DETEM03DESGLOSEFACTURASUJETANOEXENTA->Item(1));
  EXPECT_EQ(f->DETEMSUJNOEX01TIPONOEXENTA, "S1");
  EXPECT_DOUBLE_EQ(f->DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO, 21);
  // Amounts are rounded to cents: base 100.004 to 100.0, tax 21.005 to 21.01, recargo tax 5.205 to
  // 5.21. The recargo text "5,2" is read as 5.2.
  EXPECT_DOUBLE_EQ(f->DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE, 100.0);
  EXPECT_DOUBLE_EQ(f->DETEMSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA, 21.01);
  EXPECT_DOUBLE_EQ(f->DETEMSUJNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA, 5.2);
  EXPECT_DOUBLE_EQ(f->DETEMSUJNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA, 5.21);
  auto s = ElementoDe<DETEMPSSUJNOEX>(desglose.DETEM08DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSSUJETANOEXENTA->Item(1));
  EXPECT_EQ(s->DETEMPSSUJNOEX01TIPONOEXENTA, "S2");
  auto e = ElementoDe<DETEMENSUNOEX>(desglose.DETEM13DESGLOSETIPOOPERACIONENTREGASUJETANOEXENTA->Item(1));
  EXPECT_EQ(e->DETEMENSUNOEX01TIPONOEXENTA, "S2");
  EXPECT_DOUBLE_EQ(e->DETEMENSUNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA, 1.4);
  // The invoice tax stays at 21.005, unrounded, because the two later lines carry 0 tax.
  EXPECT_DOUBLE_EQ(cuota, 21.005);
  // Un servicio no tiene campos de recargo.
  EXPECT_THROW(s->Leer("DETEMPSSUJNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA"), vb::VbError);
  // Tipo 0: la cuota de la factura vuelve a 0.
  Linea(0, "", "", L(1, 1));
  EXPECT_DOUBLE_EQ(cuota, 0);
}

// For not-subject type 4 with "Y", a flag is set and the amount is replaced, not added: the second
// line leaves 12.34, not the sum.
TEST_F(DesgloseEmitidas, ImportesNoSujetos) {
  Empresa(true, 1);
  Linea(4, "Y", "", L(10, 0));
  Linea(4, "Y", "", L(12.344, 0));  // se pone, no se suma
  EXPECT_EQ(desglose.DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACIONTiene, 1);
  EXPECT_DOUBLE_EQ(desglose.DETEM06DESGLOSEFACTURANOSUJETAIMPORTETAIREGLASLOCALIZACION, 12.34);
  // Under IVA, type 8 with class "Y1" sets the services amount under articles 7/14, not the one
  // under article 9.
  Linea(8, "S1", "Y1", L(5, 0));
  EXPECT_EQ(desglose.DETEM09DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS714OTROSTiene, 1);
  EXPECT_EQ(desglose.DETEM10DESGLOSETIPOOPERACIONPRESTANCIONSERVICIOSNOSUJETAIMPORTEPORARTICULOS9OTROSTiene, 0);
  Linea(12, "YS", "", L(7, 0));  // "YS" sólo vale para servicios
  EXPECT_EQ(listas[2].Text(),
            "P\tERROR GRAVE: NO SE HA PODIDO ASIGNAR EL DESGLOSE DE FACTURA DE ENTREGA NO SUJETA, NO SE PUEDE PROCESAR "
            "PARA EL SII.\r\n");
  EXPECT_EQ(registro.COLEM00ESTADOFACTURA, 3);

  // IGIC: artículo 9; "W" con cuota.
  registro = COLEMITIDAS{};
  listas = ListasIncidencias{};
  Empresa(false, 2);
  // Under IGIC, delivery type 12 with class "Y1" and no key goes to the article 9 amount, holding
  // 3.
  Linea(12, "", "Y1", L(3, 0));
  EXPECT_EQ(desglose.DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROSTiene, 1);
  EXPECT_DOUBLE_EQ(desglose.DETEM15DESGLOSETIPOOPERACIONENTREGANOSUJETAIMPORTEPORARTICULOS9OTROS, 3);
  // A not-subject "W" line with 0.5 tax gives the grave error.
  Linea(4, "W", "", L(100, 0.5));
  EXPECT_EQ(listas[2].Text(),
            "P\tERROR GRAVE: OPERACIONES SUJETAS AL IPSI / IVA NO DEBEN TENER CUOTA AL SER NO SUJETAS, CORREGIR EN "
            "VELMORIX\r\n");
}

}  // namespace
