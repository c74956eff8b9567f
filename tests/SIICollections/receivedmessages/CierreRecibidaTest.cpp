// Cierre del registro de una factura recibida: contraparte, fecha contable, cuota deducible,
// campos canarios y el NIF de un DUA.
#include <gtest/gtest.h>

#include "RecibidasPrueba.h"

namespace {

using namespace recibidas;
using namespace libroiva;
using prueba::Recibida;

class CierreRecibida : public prueba::PruebaRecibidas {
protected:
  FacturaRecibida& Cerrar(Constructor c, const std::string& nif, const std::map<int, std::string>& celdas,
                          double totalReagyp = 0, double carga = 0) {
    libro.Close();
    lineas.Close();
    std::filesystem::remove(RutaLibro());
    Libro({Recibida().Con(kNif, nif)});
    Fila(1, celdas);
    auto& f = Factura(c);
    PeriodoEmisorFechas(f);
    f.totalCompensacionREAGYP = totalReagyp;
    f.cargaImplicitaUltimaLinea = carga;
    ContraparteYCuotaDeducible(f);
    return f;
  }
};

TEST_F(CierreRecibida, Contraparte) {
  struct Caso {
    Constructor c;
    const char* tipoId;
    const char* pais;
    const char* nif;
    const char* nifEsperado;
    const char* paisEsperado;
    int tipo;
    const char* id;
  } casos[] = {
      {Constructor::IVA, "02", "", "FR12345678901", "", "FR", 2, "FR12345678901"},
      {Constructor::IVA, "02", "", "ESB12345678", "ESB12345678", "", 0, ""},
      {Constructor::IVA, "02", "", "FR1234567", "FR1234567", "", 0, ""},
      {Constructor::IVA, "03", "MA", "X1", "", "MA", 3, "X1"},
      {Constructor::IVA, "03", "", "X1", "", "", 3, "X1"},
      {Constructor::IVA, "05", "FR", "X1", "X1", "", 0, ""},
      {Constructor::IGIC, "05", "FR", "X1", "", "FR", 5, "X1"},
      {Constructor::IGIC_ANT, "05", "FR", "X1", "X1", "", 0, ""},
      {Constructor::IGIC, "", "es", "B11111111", "B11111111", "", 0, ""},
      {Constructor::IGIC, "", "FR", "X1", "", "FR", 0, "X1"},
      // No censado: país "ES" con la columna vacía o 34; el NIF sigue en el de IVA.
      {Constructor::IVA, "07", "", "X1", "X1", "ES", 7, "X1"},
      {Constructor::IVA_ANT, "07", "34", "X1", "X1", "ES", 7, "X1"},
      {Constructor::IGIC, "07", "PT", "X1", "", "PT", 7, "X1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.tipoId) + "/" + c.pais + "/" + c.nif);
    Cerrar(c.c, c.nif, {{15, c.tipoId}, {23, c.pais}});
    EXPECT_EQ(P("Contraparte_NombreRazon").ComoTexto(), "Proveedor Uno SL");
    EXPECT_EQ(P("Contraparte_Nif").ComoTexto(), c.nifEsperado);
    EXPECT_EQ(P("zOPT_Contraparte_IdOtro_CodigoPais").ComoTexto(), c.paisEsperado);
    EXPECT_EQ(P("zOPT_Contraparte_IdOtro_IdType").ComoLargo(), c.tipo);
    EXPECT_EQ(P("zOPT_Contraparte_IdOtro_ID").ComoTexto(), c.id);
  }
}

// Cuota deducible sin compensación del régimen agrario: la cuota menos el no deducible, cero con
// la clave 14 y las reglas de la clave 15 de IGIC. Una cuota negativa con la clave 15 conserva su
// signo.
TEST_F(CierreRecibida, CuotaDeducible) {
  struct Caso {
    const char* nombre;
    Constructor c;
    const char* clave;
    const char* clave1;
    const char* tipo;
    const char* cuota;
    const char* noDeducible;
    double t, y, esperado;
  } casos[] = {
      {"IVA sin compensación", Constructor::IVA, "01", "", "F1", "100,00", "", 0, 0, 100},
      {"IVA no deducible", Constructor::IVA, "01", "", "F1", "100,00", "30,00", 0, 0, 70},
      {"clave 14", Constructor::IVA, "14", "", "F1", "100,00", "", 0, 0, 0},
      {"IGIC clave 15 en la adicional", Constructor::IGIC, "01", "15", "F1", "50,00", "80,00", 0, 0, -30},
      {"IGIC clave 15 con carga", Constructor::IGIC, "15", "", "F1", "50,00", "80,00", 0, 7, 7},
      {"IGIC clave 15 DUA", Constructor::IGIC, "15", "", "F5", "50,00", "", 0, 7, 0},
      {"IGIC anterior clave 15", Constructor::IGIC_ANT, "15", "", "F1", "50,00", "2,00", 0, 7, 5},
      {"IGIC anterior clave 15 DUA", Constructor::IGIC_ANT, "15", "", "F5", "50,00", "", 0, 7, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Cerrar(c.c, "B11111111", {{14, c.clave}, {33, c.clave1}, {12, c.tipo}, {6, c.cuota}, {35, c.noDeducible}}, c.t, c.y);
    EXPECT_DOUBLE_EQ(P("Cuotadeducible").ComoDoble(), c.esperado);
  }
}

// Recibos del régimen agrario por las líneas del libro, el desglose y el cierre de cada
// constructor: la deducible cuenta la compensación una sola vez, la traiga la columna 6 (como la
// escribe el lector: cuota y compensación) o no (la clave ER la deja en "0,00"), y no pierde la
// cuota del impuesto que llega con ella. Recibo de 850 al 12 %: compensación 102.
TEST_F(CierreRecibida, CuotaDeducibleConCompensacionAgraria) {
  struct Caso {
    const char* nombre;
    bool conCuota;      // una línea más al tipo general, con su cuota
    bool conRecibo;     // la línea del recibo agrario
    const char* cuota;  // columna 6 ("" : cuota y compensación, como la escribe el lector)
    const char* noDeducible;
    double esperadoSinCuota;  // más la cuota de la línea general cuando la hay
  } casos[] = {
      {"recibo", false, true, "", "", 102},
      {"recibo con la clave ER", false, true, "0,00", "", 102},
      {"cuota y recibo", true, true, "", "", 102},
      {"cuota y recibo con no deducible", true, true, "", "5,00", 97},
      {"sin recibo", true, false, "", "", 0},
  };
  for (Constructor c : {Constructor::IVA, Constructor::IVA_ANT, Constructor::IGIC, Constructor::IGIC_ANT}) {
    const bool igic = EsIgic(c);
    const double tipo = igic ? 7 : 21, cuotaGeneral = igic ? 7 : 21;
    for (const Caso& k : casos) {
      SCOPED_TRACE(std::string(igic ? "IGIC " : "IVA ") + (EsAnterior(c) ? "anterior " : "") + k.nombre);
      std::vector<prueba::LineaIva> l;
      if (k.conCuota)
        l.push_back(Recibida().Con(kLetra, igic ? "T" : "S").Con(kPorcentaje, tipo).Con(kCuota, cuotaGeneral));
      if (k.conRecibo)
        l.push_back(Recibida().Con(kLetra, igic ? "T" : "S").Con(kBase, 850.0).Con(kPorcentaje, 0.0)
                        .Con(kCuota, 0.0).Con(kTotal, 952.0).Con(kGrupo, kPorcentajeReagyp, 12.0)
                        .Con(kGrupo, kImporteReagyp, 102.0));
      libro.Close();
      lineas.Close();
      std::filesystem::remove(RutaLibro());
      Libro(l);
      const double delLector = (k.conCuota ? cuotaGeneral : 0) + (k.conRecibo ? 102 : 0);
      const std::string columna6 = *k.cuota ? k.cuota : vb::FormatoNumero(delLector, "###,###,##0.00");
      Fila(1, {{14, k.conRecibo ? "02" : "01"}, {15, "02"}, {6, columna6}, {35, k.noDeducible}});
      auto& f = Factura(c);
      SeleccionLineas(f);
      DesgloseIva(f);
      ContraparteYCuotaDeducible(f);
      EXPECT_TRUE(fallos.empty());
      EXPECT_NEAR(P("Cuotadeducible").ComoDoble(), k.esperadoSinCuota + (k.conCuota ? cuotaGeneral : 0), 1e-9);
    }
  }
}

TEST_F(CierreRecibida, FechaContable) {
  const vb::Fecha hoy = vb::Fecha::Desde(2025, 6, 15), libroFecha = vb::Fecha::Desde(2025, 3, 5);
  struct Caso {
    Constructor c;
    const char* clave;
    const char* fechaLibro;
    vb::Fecha esperada;
  } casos[] = {
      {Constructor::IVA, "14", "05/03/25", hoy},
      {Constructor::IVA, "01", "05/03/25", libroFecha},
      {Constructor::IGIC, "14", "05/03/25", libroFecha},
      {Constructor::IGIC, "14", "", hoy},
      {Constructor::IGIC, "01", "", vb::Fecha()},
      {Constructor::IGIC_ANT, "14", "05/03/25", libroFecha},
  };
  for (const Caso& c : casos) {
    libro.Close();
    lineas.Close();
    std::filesystem::remove(RutaLibro());
    Libro({Recibida()});
    Fila(1, {{14, c.clave}});
    auto& f = Factura(c.c);
    f.fechaLibro = c.fechaLibro;
    ContraparteYCuotaDeducible(f);
    EXPECT_EQ(P("FechaContable").ComoFecha(), c.esperada) << c.clave << " '" << c.fechaLibro << "'";
  }
}

TEST_F(CierreRecibida, CamposCanariosYDua) {
  Cerrar(Constructor::IGIC, "B11111111", {{38, "12,50"}, {39, ""}, {40, "S"}, {41, "s"}, {42, "3,00"}});
  EXPECT_EQ(P("ClavedelImpuestoespecial").ComoTexto(), "0");
  EXPECT_DOUBLE_EQ(P("CuotaAIEM").ComoDoble(), 12.5);
  EXPECT_EQ(P("Exenta").ComoLargo(), 1);
  EXPECT_EQ(P("Regimensuspensivo").ComoLargo(), 0);
  EXPECT_DOUBLE_EQ(P("CuotaIIEECAC").ComoDoble(), 3);
  Cerrar(Constructor::IGIC, "B11111111", {{39, "02"}});
  EXPECT_EQ(P("ClavedelImpuestoespecial").ComoTexto(), "2");
  // La rejilla de IVA (37 columnas) no tiene las columnas canarias: se leen vacías.
  rejilla.Cols(37);
  Cerrar(Constructor::IGIC, "B11111111", {});
  EXPECT_TRUE(fallos.empty());
  EXPECT_DOUBLE_EQ(P("CuotaAIEM").ComoDoble(), 0);
  // DUA de un proveedor con NIF-IVA de otro país: la contraparte extranjera lleva además el NIF
  // del emisor.
  rejilla.Cols(44);
  Cerrar(Constructor::IVA, "FR12345678901", {{12, "F5"}, {15, "02"}, {23, ""}});
  EXPECT_EQ(P("Contraparte_Nif").ComoTexto(), "FR12345678901");
  EXPECT_EQ(P("zOPT_Contraparte_IdOtro_CodigoPais").ComoTexto(), "FR");
}

}  // namespace
