// Las reglas propias del lector por colecciones frente a las del lector por rejilla, sobre el
// mismo libro pequeño: cada caso lee la factura con los dos y mira las celdas de la fila y las
// incidencias. Donde las dos reglas son la misma (los importes de la factura), el caso lo dice
// con el mismo valor en los dos lados.
#include <gtest/gtest.h>

#include <functional>

#include "SIICollections/received/LecturaRecibidasPrueba.h"
#include "host/LectorLibroIva.h"
#include "receivedcollections/LecturaRecibidasCol.h"
#include "receivedcollections/RegistrosRecibidas.h"

namespace {

using namespace libroiva;
using prueba::LineaIva;
using prueba::Recibida;

class VentanaCol : public recibidascol::VentanaRecibidasCol {
public:
  explicit VentanaCol(const prueba::VentanaRecibidasPrueba& v) : v_(v) {}
  ventana::Rejilla rejilla;
  ventana::Rejilla& Rejilla() override { return rejilla; }
  std::string PeriodoDesde() const override { return v_.desde; }
  std::string PeriodoHasta() const override { return v_.hasta; }
  bool SoloUnRegimenVisible() const override { return false; }
  std::string TipoComunicacion() const override { return "A0 Alta"; }
  void PanelEstado(const std::string&) override {}
  double AnchoVentana() const override { return 5000; }
  int LibroElegido() const override { return 1; }

private:
  const prueba::VentanaRecibidasPrueba& v_;
};

// Lo esperado de una celda en cada lector; nullptr: la fila no existe (la línea no se lleva).
struct Celda {
  int columna;
  const char* rejilla;
  const char* colecciones;
};

struct Caso {
  const char* nombre;
  // La empresa, marcas, listas de tipos y periodo.
  std::function<void(ConfiguracionTipos&, prueba::VentanaRecibidasPrueba&)> preparar;
  std::function<std::vector<LineaIva>()> libro;
  std::vector<Celda> celdas;
  const char* incidenciaColecciones = nullptr;  // mensaje que sólo el lector por colecciones anota
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class ReglasColecciones : public prueba::PruebaRecibidas, public ::testing::WithParamInterface<Caso> {
protected:
  void SetUp() override {
    PruebaRecibidas::SetUp();
    ElPrograma().MaximoEmitidas = "9999";
    ElPrograma().ModoAutomatico = true;
  }
};

// Una empresa de IGIC desde octubre de 2025, sin selector de régimen.
void Igic() {
  Programa& p = ElPrograma();
  p.EsEmpresaIVA = false;
  p.RegimenSeleccionado = 2;
  p.DesdeOctubre2025 = true;
}

LineaIva Igic(const std::string& numero) {
  return Recibida(numero).Con(kLetra, "T").Con(kPorcentaje, 7.0).Con(kCuota, 7.0).Con(kTotal, 107.0);
}

// Periodo de abril (el reloj de las pruebas está a 10/04/26).
void Abril(ConfiguracionTipos&, prueba::VentanaRecibidasPrueba& v) {
  Igic();
  v.desde = "01/04/26";
  v.hasta = "30/04/26";
}

// El tipo "03" en la lista de los de clave "P".
void ListaP(ConfiguracionTipos& t, prueba::VentanaRecibidasPrueba&) {
  t.tiposigic(kListaMarcaP).SetSelected(IndiceTipoImpuesto("03") - 1, true);
}

// Negativa: la clave pasa a "D" por el total de la factura.
LineaIva Negativa(LineaIva l) { return l.Con(kBase, -100.0).Con(kCuota, -21.0).Con(kTotal, -121.0); }

TEST_P(ReglasColecciones, CeldasDeCadaLector) {
  const Caso& c = GetParam();
  if (c.preparar) c.preparar(tipos, v);
  Leer(c.libro());
  const int filasRejilla = Filas();
  const std::string avisosRejilla = Lista(0) + Lista(1) + Lista(2);

  VentanaCol w(v);
  EscribirLibro(c.libro());
  recibidascol::Acumuladores acumuladores;
  ValoresLectorLibro periodo(v.desde, v.hasta, ElPrograma().RegimenSeleccionado, &tipos);
  LeerLibroPeriodo("RECIBIDAS", "STGL", acumuladores, periodo);
  ElPrograma().LecturaColeccionRecibidas = 1;
  w.rejilla.Cols(36);
  w.rejilla.Rows(10);
  recibidascol::CrearColeccionRecibidas(w, tipos, acumuladores);
  const int filasColecciones = ElPrograma().LecturaColeccionRecibidas - 1;
  std::string avisosColecciones;
  for (auto& a : acumuladores) avisosColecciones += a.Text();

  for (const Celda& e : c.celdas) {
    if (e.rejilla) {
      ASSERT_EQ(filasRejilla, 1);
      EXPECT_EQ(C(1, e.columna), e.rejilla) << "rejilla, columna " << e.columna;
    } else {
      EXPECT_EQ(filasRejilla, 0);
    }
    if (e.colecciones) {
      ASSERT_EQ(filasColecciones, 1);
      EXPECT_EQ(w.rejilla.TextMatrix(1, e.columna), e.colecciones) << "colecciones, columna " << e.columna;
    } else {
      EXPECT_EQ(filasColecciones, 0);
    }
  }
  if (c.incidenciaColecciones) {
    EXPECT_NE(avisosColecciones.find(c.incidenciaColecciones), std::string::npos) << avisosColecciones;
    EXPECT_EQ(avisosRejilla.find(c.incidenciaColecciones), std::string::npos) << avisosRejilla;
  }
}

const char* const kFutura = "REGISTRO CON FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL";
const char* const kSinClaveRect = "SE CONSIDERARÁ RECTIFICATIVA POR DIFERENCIAS I";

INSTANTIATE_TEST_SUITE_P(
    Casos, ReglasColecciones,
    ::testing::Values(
        // Fecha de emisión futura en IGIC: el lector por rejilla la admite desde octubre de 2025;
        // el de colecciones la anota como grave y no la lleva.
        Caso{"IgicFechaFutura", Abril,
             [] {
               return std::vector<LineaIva>{Igic("F-1").Con(kFechaFactura, "11/04/26").Con(kFechaContable, "20/04/26")
                                                .Con(kGrupo, kFechaGrabacion, "20/04/26")};
             },
             {{12, "F1", nullptr}},
             kFutura},
        // La misma factura fechada hoy pasa en los dos.
        Caso{"IgicFechaDeHoy", Abril,
             [] {
               return std::vector<LineaIva>{Igic("F-1").Con(kFechaFactura, "10/04/26").Con(kFechaContable, "20/04/26")
                                                .Con(kGrupo, kFechaGrabacion, "20/04/26")};
             },
             {{12, "F1", "F1"}}},
        // Importes: AIEM y recargo minorista entran en el total de la factura en los dos lectores
        // (el total es el de la factura del proveedor).
        Caso{"IgicAiemEnElTotal", [](auto&, auto&) { Igic(); },
             [] {
               return std::vector<LineaIva>{
                   Igic("AI-1").Con(kBase, 1200.0).Con(kCuota, 84.0),
                   Igic("AI-1").Con(kLetra, "A").Con(kTipoImpuesto, "16").Con(kBase, 1200.0).Con(kCuota, 60.0)};
             },
             {{5, "1.200,00", "1.200,00"}, {6, "84,00", "84,00"}, {7, "1.344,00", "1.344,00"}}},
        Caso{"IgicRecargoMinoristaEnElTotal", [](auto&, auto&) { Igic(); },
             [] { return std::vector<LineaIva>{Igic("F-1").Con(kGrupo, kRecargoMinorista, 5.0)}; },
             {{7, "112,00", "112,00"}}},
        // Letras de IGIC en una empresa de IVA con el régimen 2 sin selector: N3 en la rejilla,
        // N2 siempre por colecciones.
        Caso{"LetraTEnEmpresaDeIvaConRegimenDos", [](auto&, auto&) { ElPrograma().RegimenSeleccionado = 2; },
             [] { return std::vector<LineaIva>{Recibida("F-1").Con(kLetra, "T")}; },
             {{16, "N3", "N2"}, {17, "", ""}}},
        // El desglose lo elige la bandera de IVA sola: una empresa que no es de IVA con el
        // régimen 1 va por el de IGIC (la letra S es del otro impuesto).
        Caso{"DesglosePorLaBanderaDeIva", [](auto&, auto&) { ElPrograma().EsEmpresaIVA = false; },
             [] { return std::vector<LineaIva>{Recibida("F-1")}; },
             {{16, "", "N2"}, {17, "S1", ""}}},
        // Rectificativa sin clave ("D" por el total negativo) de un tipo de clase de sustitución:
        // la rejilla la da por sustitución; colecciones siempre por diferencias, con el aviso.
        Caso{"RectificativaSinClaveDeClaseS",
             [](auto&, auto&) { ElPrograma().TablaClasesTipo(IndiceTipoImpuesto("03")) = "S1"; },
             [] { return std::vector<LineaIva>{Negativa(Recibida("F-1"))}; },
             {{12, "R4", "R4"}, {13, "S", "I"}},
             kSinClaveRect},
        // La que era de la lista "P" (adquisición intracomunitaria): la rejilla pone la clave 09;
        // colecciones, la del paso normal.
        Caso{"RectificativaSinClaveQueEraP", ListaP,
             [] { return std::vector<LineaIva>{Negativa(Recibida("F-1"))}; },
             {{12, "R4", "R4"}, {13, "I", "I"}, {14, "09", "01"}}},
        // Importación con recargo minorista en una empresa de IGIC de comerciante minorista: la
        // rejilla fuerza la clave 15 sola; colecciones deja el ajuste del recargo (01 y 15).
        Caso{"ImportacionDeComercianteMinorista",
             [](auto&, auto&) {
               Igic();
               ElPrograma().EsComercianteMinorista = true;
               ElPrograma().TablaMarcasTipo(IndiceTipoImpuesto("03")) = "ED";
             },
             [] {
               return std::vector<LineaIva>{
                   Igic("F-1").Con(kNif, "B76543214").Con(kGrupo, kRecargoMinorista, 5.0)};
             },
             {{12, "F5", "F5"}, {14, "15", "01"}, {33, "", "15"}}},
        // No sujeta "Y" de un proveedor extranjero: la rejilla pone de total la base; colecciones
        // deja el total de la factura.
        Caso{"NoSujetaExtranjera",
             [](auto&, auto&) { ElPrograma().TablaMarcasTipo(IndiceTipoImpuesto("03")) = "Y"; },
             [] { return std::vector<LineaIva>{Recibida("F-1").Con(kGrupo, kPais, "FR")}; },
             {{16, "N2", "N2"}, {6, "0,00", "0,00"}, {7, "100,00", "121,00"}}}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
