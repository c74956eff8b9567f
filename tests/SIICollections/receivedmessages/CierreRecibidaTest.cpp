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

// Una sola identificación del proveedor para el emisor y la contraparte, en los cuatro
// constructores: extranjera con un documento (03, 04, 06) o un país que no es España (el de la
// columna 23 o, sin él, el prefijo de dos letras del identificador), con el código en mayúsculas y
// "PT" por "PO"; si no, el NIF. El no censado (07) lleva el NIF y, en la contraparte, su grupo.
TEST_F(CierreRecibida, IdentificacionDelProveedor) {
  struct Caso {
    const char* tipoId;
    const char* pais;
    const char* nif;
    const char* clave;
    const char* nifEsperado;   // el del emisor y el de la contraparte
    const char* paisEsperado;  // el del emisor y el de la contraparte
    int tipo;                  // el del emisor y el de la contraparte
  } casos[] = {
      {"02", "", "B11111111", "01", "B11111111", "", 2},
      // Proveedor español con la clave 09 (inversión del sujeto pasivo): su NIF.
      {"02", "", "B12345674", "09", "B12345674", "", 2},
      // NIF-IVA de la UE sin país en la fila ni en la línea: el del prefijo.
      {"02", "", "FR12345678901", "01", "", "FR", 2},
      {"02", "", "FR1234567", "09", "", "FR", 2},
      {"02", "fr", "FR12345678901", "01", "", "FR", 2},
      {"02", "PO", "PT123456789", "01", "", "PT", 2},
      {"02", "", "ESB12345678", "01", "ESB12345678", "", 2},
      // Identificador de fuera de la UE que no está en la tabla de proveedores.
      {"02", "US", "US123456", "01", "", "US", 2},
      {"03", "MA", "X1", "01", "", "MA", 3},
      {"04", "FR", "FR123456789", "09", "", "FR", 4},
      {"05", "FR", "X1", "01", "", "FR", 5},
      {"05", "ES", "X1234567L", "01", "X1234567L", "", 2},
      {"", "es", "B11111111", "01", "B11111111", "", 2},
      // Sin tipo con un país extranjero: NIF-IVA si el identificador lleva su prefijo, si no otro
      // documento (un tipo "00" no existe).
      {"", "FR", "FR123", "01", "", "FR", 2},
      {"", "FR", "X1", "01", "", "FR", 6},
      {"07", "", "X1", "01", "X1", "", 7},
  };
  for (Constructor c : {Constructor::IVA, Constructor::IVA_ANT, Constructor::IGIC, Constructor::IGIC_ANT})
    for (const Caso& k : casos) {
      SCOPED_TRACE(std::string(EsIgic(c) ? "IGIC" : "IVA") + (EsAnterior(c) ? " anterior " : " ") + k.tipoId + "/" +
                   k.pais + "/" + k.nif + "/" + k.clave);
      Cerrar(c, k.nif, {{14, k.clave}, {15, k.tipoId}, {23, k.pais}});
      const bool extranjera = *k.paisEsperado || (k.tipo >= 3 && k.tipo <= 6);
      EXPECT_EQ(P("IDFactura_IdEmisorNIF").ComoTexto(), k.nifEsperado);
      EXPECT_EQ(P("zOPT_IDFactura_IdEmisor_Otro_CodigoPais").ComoTexto(), k.paisEsperado);
      EXPECT_EQ(P("IDFactura_IdEmisor_Otro_IDType").ComoLargo(), k.tipo);
      EXPECT_EQ(P("IDFactura_IdEmisor_Otro_ID").ComoTexto(), extranjera ? k.nif : "");
      EXPECT_EQ(P("Contraparte_NombreRazon").ComoTexto(), "Proveedor Uno SL");
      EXPECT_EQ(P("Contraparte_Nif").ComoTexto(), k.nifEsperado);
      if (k.tipo == 7) {
        EXPECT_EQ(P("zOPT_Contraparte_IdOtro_CodigoPais").ComoTexto(), "ES");
        EXPECT_EQ(P("zOPT_Contraparte_IdOtro_IdType").ComoLargo(), 7);
        EXPECT_EQ(P("zOPT_Contraparte_IdOtro_ID").ComoTexto(), k.nif);
        continue;
      }
      EXPECT_EQ(P("zOPT_Contraparte_IdOtro_CodigoPais").ComoTexto(), k.paisEsperado);
      EXPECT_EQ(P("zOPT_Contraparte_IdOtro_IdType").ComoLargo(), extranjera ? k.tipo : 0);
      EXPECT_EQ(P("zOPT_Contraparte_IdOtro_ID").ComoTexto(), extranjera ? k.nif : "");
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
  // DUA: la contraparte lleva el NIF del emisor (el del declarante de la importación).
  rejilla.Cols(44);
  Cerrar(Constructor::IVA, "B12345674", {{12, "F5"}, {15, "02"}, {23, ""}});
  EXPECT_EQ(P("Contraparte_Nif").ComoTexto(), "B12345674");
  EXPECT_EQ(P("IDFactura_IdEmisorNIF").ComoTexto(), "B12345674");
}

}  // namespace
