// Desglose de una factura recibida: selección de sus líneas en el libro y suma por tipo, con
// rectificativas, proveedor extranjero, régimen agrario, carga implícita y recargo minorista.
#include <gtest/gtest.h>

#include "RecibidasPrueba.h"

namespace {

using namespace recibidas;
using namespace libroiva;
using prueba::LineaIva;
using prueba::Recibida;

class DesgloseRecibidas : public prueba::PruebaRecibidas {
protected:
  // Desglose de la factura de la primera línea del libro; devuelve (tipo, base, cuota) por línea.
  std::vector<std::array<double, 3>> Desglose(Constructor c, const std::vector<LineaIva>& l,
                                              const std::map<int, std::string>& celdas = {}, int pestana = 0) {
    Libro(l);
    Fila(1, celdas);
    auto& f = Factura(c, pestana);
    SeleccionLineas(f);
    DesgloseIva(f);
    std::vector<std::array<double, 3>> r;
    for (const auto& d : LineasIva())
      r.push_back({d->Leer("TipoImpositivo").ComoDoble(), d->Leer("Base").ComoDoble(), d->Leer("Cuota").ComoDoble()});
    total = f.totalCompensacionREAGYP;
    carga = f.cargaImplicitaUltimaLinea;
    return r;
  }
  double Linea(size_t i, const char* propiedad) { return LineasIva().at(i)->Leer(propiedad).ComoDoble(); }
  double total = 0, carga = 0;
};

using Lineas = std::vector<std::array<double, 3>>;

TEST_F(DesgloseRecibidas, UnaLineaPorTipoConRectificativasRestadas) {
  const LineaIva diez = Recibida().Con(kPorcentaje, 10.0).Con(kBase, 50.0).Con(kCuota, 5.0);
  struct Caso {
    const char* nombre;
    std::vector<LineaIva> libro;
    Lineas esperado;
  } casos[] = {
      {"dos tipos, por orden de tipo", {Recibida(), diez}, {{10, 50, 5}, {21, 100, 21}}},
      {"dos líneas del mismo tipo", {Recibida(), Recibida().Con(kCuotaRecargo, 5.2)}, {{21, 200, 42}}},
      {"rectificativa sola", {Recibida().Con(kLetra, "G")}, {{21, -100, -21}}},
      {"rectificativa con una ordinaria",
       {Recibida().Con(kBase, 300.0).Con(kCuota, 63.0), Recibida().Con(kLetra, "G")},
       {{21, 200, 42}}},
      // Una letra vacía entra en el desglose, pero no es una rectificativa: se suma.
      {"letra vacía", {Recibida().Con(kLetra, "")}, {{21, 100, 21}}},
      {"sólo líneas de otros libros", {Recibida().Con(kLetra, "R")}, {{0, 0, 0}}},
      // La primera del recorrido no entra y la siguiente es de otro tipo: no queda una línea vacía.
      {"empieza por una que no entra", {Recibida().Con(kLetra, "R").Con(kPorcentaje, 4.0), Recibida()},
       {{21, 100, 21}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    EXPECT_EQ(Desglose(Constructor::IVA, c.libro), c.esperado);
    EXPECT_TRUE(fallos.empty());
  }
  EXPECT_DOUBLE_EQ(Linea(0, "CuotaRe"), 0);
  EXPECT_EQ(LineasIva().at(0)->Leer("zOPT_Cuenta_IVA_Velmorix").ComoTexto(), "4720021");
}

// Una factura de IGIC con su línea de AIEM, que por su tipo va delante en el recorrido: una sola
// línea de impuesto, la de IGIC, en los dos constructores de IGIC; con inversión del sujeto pasivo
// (la primera línea es la de inversión) tampoco hay una vacía.
TEST_F(DesgloseRecibidas, LaLineaDelAiemNoDejaUnaLineaVacia) {
  const std::vector<LineaIva> libro = {Recibida().Con(kLetra, "A").Con(kPorcentaje, 5.0).Con(kCuota, 5.0),
                                       Recibida().Con(kLetra, "T").Con(kPorcentaje, 7.0).Con(kCuota, 7.0)};
  for (Constructor c : {Constructor::IGIC, Constructor::IGIC_ANT}) {
    SCOPED_TRACE(static_cast<int>(c));
    EXPECT_EQ(Desglose(c, libro), (Lineas{{7, 100, 7}}));
    EXPECT_EQ(Desglose(c, libro, {{17, "S2"}}), (Lineas{{7, 100, 7}}));
    EXPECT_TRUE(fallos.empty());
  }
}

// Un tipo 5 nunca se junta con uno 15, ni en la de IGIC del ejercicio anterior.
TEST_F(DesgloseRecibidas, LasClavesSeComparanEnteras) {
  for (Constructor c : {Constructor::IGIC_ANT, Constructor::IGIC, Constructor::IVA}) {
    const auto r = Desglose(c, {Recibida().Con(kLetra, "T").Con(kPorcentaje, 15.0),
                                Recibida().Con(kLetra, "T").Con(kPorcentaje, 5.0).Con(kBase, 10.0).Con(kCuota, 0.5)});
    EXPECT_EQ(r, (Lineas{{5, 10, 0.5}, {15, 100, 21}})) << static_cast<int>(c);
  }
}

TEST_F(DesgloseRecibidas, S3SeparaPorClaseDeImpuesto) {
  const std::vector<LineaIva> libro = {Recibida().Con(kLetra, "T").Con(kTipoImpuesto, "01"),
                                       Recibida().Con(kLetra, "T").Con(kTipoImpuesto, "02")};
  EXPECT_EQ(Desglose(Constructor::IGIC, libro, {{17, "S3"}}).size(), 2u);
  EXPECT_TRUE(P("EsInversionSujetoPasivo").ComoBooleano());
  EXPECT_EQ(Desglose(Constructor::IGIC, libro, {{17, "S1"}}).size(), 1u);
}

TEST_F(DesgloseRecibidas, ProveedorExtranjeroConTipoMarcadoY) {
  ElPrograma().TablaMarcasTipo(3) = "Y ";
  const LineaIva fr = Recibida().Con(kGrupo, kPais, "FR");
  EXPECT_EQ(Desglose(Constructor::IVA, {fr}), (Lineas{{0, 100, 0}}));
  EXPECT_EQ(Desglose(Constructor::IVA, {Recibida().Con(kGrupo, kPais, "ES")}), (Lineas{{21, 100, 21}}));
  EXPECT_EQ(Desglose(Constructor::IVA_ANT, {fr}), (Lineas{{21, 100, 21}}));
}

// Régimen agrario (clave 02): porcentaje de la línea, compensación restada una vez en una
// rectificativa, y retirada sólo de lo que se tomó cuando el "Tipo ID" no es 02.
TEST_F(DesgloseRecibidas, CompensacionDelRegimenAgrario) {
  auto reagyp = [](const char* letra, double porcentaje, double importe) {
    return Recibida().Con(kLetra, letra).Con(kGrupo, kPorcentajeReagyp, porcentaje).Con(kGrupo, kImporteReagyp, importe);
  };
  struct Caso {
    const char* nombre;
    Constructor c;
    std::vector<LineaIva> libro;
    const char* clave;
    const char* tipoId;
    double porcentaje, importe, total;
  } casos[] = {
      {"02 y NIF-IVA", Constructor::IVA, {reagyp("S", 12, 12)}, "02", "02", 12, 12, 12},
      {"porcentaje de la línea, no la suma", Constructor::IVA, {reagyp("S", 12, 12), reagyp("S", 12, 6)}, "02", "02", 12,
       18, 18},
      {"rectificativa de IVA", Constructor::IVA, {reagyp("G", 12, 10)}, "02", "02", 12, -10, -10},
      {"retirada sin Tipo ID 02", Constructor::IVA, {reagyp("S", 12, 12)}, "02", "", 0, 0, 0},
      {"nada tomado, nada retirado", Constructor::IVA, {reagyp("S", 12, 15)}, "01", "03", 0, 0, 0},
      {"rectificativa de IVA retirada una vez", Constructor::IVA, {reagyp("G", 12, 10)}, "02", "03", 0, 0, 0},
      {"rectificativa de IGIC sin clave, retirada una vez", Constructor::IGIC, {reagyp("L", 12, 10)}, "01", "03", 0, 0, 0},
      {"rectificativa de IGIC sin clave", Constructor::IGIC, {reagyp("L", 12, 10)}, "01", "02", 12, -10, -10},
      {"rectificativa de IGIC anterior", Constructor::IGIC_ANT, {reagyp("L", 12, 10)}, "02", "02", 12, -10, -10},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Desglose(c.c, c.libro, {{14, c.clave}, {15, c.tipoId}});
    EXPECT_DOUBLE_EQ(Linea(0, "PorcentREAGYP"), c.porcentaje);
    EXPECT_DOUBLE_EQ(Linea(0, "ImporteREAGYP"), c.importe);
    EXPECT_DOUBLE_EQ(total, c.total);
  }
}

TEST_F(DesgloseRecibidas, CargaImplicitaRecargoMinoristaYArticulo25) {
  const LineaIva t = Recibida().Con(kLetra, "T").Con(kGrupo, kCargaImpositiva, 3.0).Con(kGrupo, kRecargoMinorista, 1.5);
  Desglose(Constructor::IGIC, {t, LineaIva(t).Con(kLetra, "L")}, {{12, "F1"}});
  EXPECT_DOUBLE_EQ(Linea(0, "CargaImpositivaImplicita"), 0);
  EXPECT_DOUBLE_EQ(Linea(0, "CuotaRecargoMinorista"), 0);
  EXPECT_DOUBLE_EQ(carga, 0);
  Desglose(Constructor::IGIC, {t}, {{12, "F5"}});
  EXPECT_DOUBLE_EQ(Linea(0, "CuotaRecargoMinorista"), 1.5);
  EXPECT_DOUBLE_EQ(carga, 3);
  Desglose(Constructor::IGIC_ANT,
           {LineaIva(t).Con(kGrupo, kPagoAnticipadoArt25, "s").Con(kGrupo, kTipoBienArt25, "2")}, {{12, "25"}});
  EXPECT_EQ(P("zOPT_Pago_Anticipado_Art_25").ComoLargo(), 1);
  EXPECT_EQ(P("zOPT_Tipo_Bien_Art_25").ComoLargo(), 1);
  EXPECT_DOUBLE_EQ(Linea(0, "CuotaRecargoMinorista"), 1.5);
}

TEST_F(DesgloseRecibidas, SeleccionDeLasLineas) {
  // Otra factura del mismo proveedor y asiento no entra.
  const LineaIva otra = Recibida("F-2").Con(kPorcentaje, 10.0);
  EXPECT_EQ(Desglose(Constructor::IVA, {Recibida(), otra}), (Lineas{{21, 100, 21}}));
  // Fuera de "Pendientes", por el id de la línea; una línea sin id no selecciona las demás sin id.
  EXPECT_EQ(Desglose(Constructor::IVA, {Recibida(), LineaIva(otra).Con(kIdSii, "IDF-1")}, {}, 2).size(), 2u);
  EXPECT_EQ(Desglose(Constructor::IVA, {Recibida().Con(kIdSii, ""), LineaIva(otra).Con(kIdSii, "")}, {}, 2),
            (Lineas{{0, 0, 0}}));
}

}  // namespace
