// Identidad de una factura del libro: qué líneas son una factura, que un campo en blanco nunca
// selecciona de más, y que reunir las líneas en el recorrido da lo mismo que seleccionarlas.
#include "host/IdentidadFactura.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "LibroIvaPrueba.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "support/Entorno.h"

namespace {

using namespace libroiva;
using hosttable::HostTable;
using prueba::LineaIva;

// Recibida "S" de un proveedor en el asiento dado; la etiqueta de la línea va en el campo 12.
LineaIva Recibida(const std::string& etiqueta, const std::string& asiento, const std::string& numero,
                  const std::string& extendido, const std::string& serie = "", double base = 100.0) {
  LineaIva l;
  l.Con(kCliente, "40000001").Con(kNombre, "Proveedor Uno").Con(kNif, "B22222222").Con(kFactura, numero)
      .Con(kBase, base).Con(kTipoImpuesto, "03").Con(kAsiento, asiento).Con(kLetra, "S")
      .Con(kFechaFactura, "05/05/26").Con(kOrden, etiqueta).Con(kPorcentaje, 21.0).Con(kCuota, base * 0.21)
      .Con(kTotal, base * 1.21).Con(kFechaContable, "05/05/26").Con(kSerie, serie).Con(kFacturaExtendida, extendido);
  return l;
}

class IdentidadFacturaTest : public prueba::PruebaConEntorno {
protected:
  void Escribir(const std::vector<LineaIva>& lineas) {
    ruta = Home().Unir("iva0101.vxd");
    prueba::EscribirLibroIva(ruta, lineas);
    ASSERT_TRUE(libro.Open(ruta));
  }
  // Etiquetas (campo 12) de la selección, en orden de alta.
  std::string Etiquetas() {
    std::string r;
    for (libro.MoveFirst(); !libro.Eof(); libro.MoveNext()) r += (r.empty() ? "" : " ") + libro.FieldText(kOrden);
    return r;
  }
  std::string EtiquetasDe(const FacturaReunida& f) {
    HostTable t;
    t.Open(ruta);
    t.SelectRecords(f.Registros());
    std::string r;
    for (; !t.Eof(); t.MoveNext()) r += (r.empty() ? "" : " ") + t.FieldText(kOrden);
    return r;
  }
  void TearDown() override {
    libro.Close();
    PruebaConEntorno::TearDown();
  }
  std::string ruta;
  HostTable libro;
};

// Cada caso: las líneas del libro y las facturas que deben salir (etiquetas de sus líneas).
struct Caso {
  const char* nombre;
  std::vector<LineaIva> lineas;
  std::vector<std::string> facturas;
};

TEST_F(IdentidadFacturaTest, LasFacturasDeCadaLibroSonLasDeSusSeisCampos) {
  const std::vector<Caso> casos = {
      {"dos facturas de un asiento numeradas sólo por el extendido",
       {Recibida("L1", "18", "", "EXTPROBE-000000000A", "", 123.95),
        Recibida("L2", "18", "", "EXTPROBE-000000000B", "", 1582.41),
        Recibida("L3", "18", "", "EXTPROBE-000000000B", "", 0.0)},
       {"L1", "L2 L3"}},
      {"la serie que reinicia la numeración: A 10 y B 10 en un asiento",
       {Recibida("L1", "20", "10", "", "A"), Recibida("L2", "20", "10", "", "B"), Recibida("L3", "20", "10", "", "A")},
       {"L1 L3", "L2"}},
      {"el mismo número en dos asientos, y con otro NIF",
       {Recibida("L1", "21", "F-1", ""), Recibida("L2", "22", "F-1", ""),
        Recibida("L3", "21", "F-1", "").Con(kNif, "B33333333")},
       {"L1", "L2", "L3"}},
      {"blancos a los lados y minúsculas son la misma factura",
       {Recibida("L1", "23", "fv-7", "ext-7", "a"), Recibida("L2", " 23", " FV-7 ", "EXT-7 ", " A")},
       {"L1 L2"}},
      {"un extendido en blanco no es comodín",
       {Recibida("L1", "24", "F-9", ""), Recibida("L2", "24", "F-9", "F-9 EXTENDIDO")},
       {"L1", "L2"}},
      {"piezas que unidas dirían lo mismo",
       {Recibida("L1", "18", "FV030/0002", ""), Recibida("L2", "180", "V030/0002", "").Con(kAsiento, "18F")},
       {"L1", "L2"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    libro.Close();
    std::filesystem::remove(Home().Unir("iva0101.vxd"));
    Escribir(c.lineas);
    libro.SetFilter(hosttable::Filtro());
    LineasPorFactura reunidas;
    reunidas.Reunir(libro);
    EXPECT_EQ(reunidas.Lineas(), c.lineas.size());
    ASSERT_EQ(reunidas.Facturas().size(), c.facturas.size());
    std::set<std::string> claves;
    for (size_t i = 0; i < c.facturas.size(); ++i) {
      const FacturaReunida& f = reunidas.Facturas()[i];
      EXPECT_EQ(EtiquetasDe(f), c.facturas[i]);
      claves.insert(f.identidad.Clave());
      // La selección de la factura da las mismas líneas que el recorrido.
      libro.SetFilter(f.identidad.Lineas());
      EXPECT_EQ(Etiquetas(), c.facturas[i]);
    }
    EXPECT_EQ(claves.size(), c.facturas.size());
  }
}

TEST_F(IdentidadFacturaTest, IdentidadYClaveDeLaLineaActual) {
  Escribir({Recibida("L1", " 18 ", "", " EXTPROBE-000000000A ", "S1")});
  libro.MoveFirst();
  const IdentidadFactura f = IdentidadFactura::De(libro);
  EXPECT_EQ(f.cuenta, "40000001");
  EXPECT_EQ(f.nif, "B22222222");
  EXPECT_EQ(f.asiento, "18");
  EXPECT_EQ(f.serie, "S1");
  EXPECT_EQ(f.numero, "");
  EXPECT_EQ(f.extendido, "EXTPROBE-000000000A");
  EXPECT_EQ(ClaveFactura(libro), f.Clave());
  EXPECT_EQ(f.Texto(), "S1 EXTPROBE-000000000A (B22222222)");
}

// Las líneas de una factura con y sin ID, y el ID escrito por número de registro en todas las que
// no lo llevan: las de la otra factura del asiento no se tocan.
TEST_F(IdentidadFacturaTest, IdPorFacturaEscritoEnSusRegistros) {
  Escribir({Recibida("L1", "18", "", "EXTPROBE-000000000A").Con(kIdSii, "VIEJO"),
            Recibida("L2", "18", "", "EXTPROBE-000000000B"), Recibida("L3", "18", "", "EXTPROBE-000000000A"),
            Recibida("L4", "18", "", "EXTPROBE-000000000A").Con(kIdSii, "OTRO")});
  libro.SetFilter(hosttable::Filtro());
  LineasPorFactura reunidas;
  reunidas.Reunir(libro);
  ASSERT_EQ(reunidas.Facturas().size(), 2u);
  const FacturaReunida& a = reunidas.Facturas()[0];
  EXPECT_EQ(a.Ids(), (std::vector<std::string>{"VIEJO", "OTRO"}));
  EXPECT_FALSE(a.TodasCon("VIEJO"));
  EXPECT_EQ(a.RegistrosSin("VIEJO").size(), 2u);

  libro.SetFilter(a.identidad.LineasSinId());
  EXPECT_EQ(Etiquetas(), "L3");
  libro.SetFilter(a.identidad.LineasConId("OTRO"));
  EXPECT_EQ(Etiquetas(), "L4");

  HostTable escribe;
  ASSERT_TRUE(escribe.Open(ruta));
  {
    HostTable::Lote lote(escribe);
    EscribirIdSii(escribe, a.RegistrosSin("VIEJO"), "VIEJO");
    lote.Confirmar();
  }
  libro.SetFilter(a.identidad.LineasConId("VIEJO"));
  EXPECT_EQ(Etiquetas(), "L1 L3 L4");
  libro.SetFilter(hosttable::Filtro::Campo("ID SII").Igual(""));
  EXPECT_EQ(Etiquetas(), "L2");
  // La línea de la misma factura en la lectura siguiente lee su ID.
  libro.SetFilter(hosttable::Filtro());
  LineasPorFactura otra;
  otra.Reunir(libro);
  EXPECT_TRUE(otra.Buscar(a.identidad.Clave())->TodasCon("VIEJO"));
  EXPECT_TRUE(otra.DeLinea(libro) != nullptr);
}

}  // namespace

namespace {

// La selección de una factura va por el índice del asiento, tenga la factura en blanco el número,
// el extendido o el ID (campos que en un libro recién leído comparten casi todas las líneas), y en
// un libro con estadísticas (tras el mantenimiento) también.
TEST_F(IdentidadFacturaTest, LaSeleccionDeUnaFacturaNoRecorreElLibro) {
  std::vector<LineaIva> lineas;
  for (int i = 0; i < 300; ++i)
    lineas.push_back(Recibida("L" + std::to_string(i), std::to_string(i / 3), "", i % 2 ? "" : "E" + std::to_string(i)));
  Escribir(lineas);
  const IdentidadFactura f{"40000001", "B22222222", "7", "", "", ""};
  for (int vuelta = 0; vuelta < 2; ++vuelta) {
    for (const hosttable::Filtro& filtro : {f.Lineas(), f.LineasSinId(), f.LineasConId("X")}) {
      const std::string plan = libro.QueryPlan(filtro);
      EXPECT_NE(plan.find("USING INDEX ix_c8_0"), std::string::npos) << plan;
      EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
    }
    libro.Close();
    libro.MaintainFile();
    ASSERT_TRUE(libro.Open(ruta));
  }
}

}  // namespace
