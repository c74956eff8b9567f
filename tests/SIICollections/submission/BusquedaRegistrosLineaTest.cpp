// Registros de estado de una línea de respuesta: selección exacta, NIF del emisor, reintento con
// A0 y búsqueda por trozos del número.
#include <gtest/gtest.h>

#include "PruebaEnvio.h"
#include "submission/BusquedaRegistrosLinea.h"

namespace {

using envio::ElEstadoEnvio;

// Each test runs with the received-invoices book and the A1 modification communication chosen.
// Registro appends one state-table row with ID, series, number, NIF, communication type and book.
class BusquedaRegistrosLinea : public prueba::PruebaEnvio {
protected:
  void SetUp() override {
    PruebaEnvio::SetUp();
    auto& v = ventana;
    v.textoLibro = "Recibidas";
    v.textoComunicacion = "A1 Modificación de facturas/registros";
  }
  void Registro(const std::string& id, const std::string& serie, const std::string& numero, const std::string& nif,
                const std::string& tipo = "A1", const std::string& libro = "RECIBIDAS") {
    Anadir(envio::RutaTablaEstado(), {{envio::kId, id}, {envio::kSerieFactura, serie}, {envio::kNumeroFactura, numero},
                                      {envio::kNif, nif}, {envio::kTipoComunicacion, tipo}, {envio::kLibroRegistro, libro}});
  }
  // Ids seleccionados y número final de la línea.
  std::pair<std::string, std::string> Buscar(envio::LineaBuscada linea) {
    // Opens the state table and lets BuscarRegistrosLinea leave only the selected rows. Returns
    // their IDs comma-joined in table order, together with the number the search left in
    // linea.numSerie.
    hosttable::HostTable t;
    t.Open(envio::RutaTablaEstado());
    envio::BuscarRegistrosLinea(t, linea);
    std::string ids;
    for (t.MoveFirst(); !t.Eof(); t.MoveNext()) ids += (ids.empty() ? "" : ",") + t.Field(envio::kId).ComoTexto();
    return {ids, linea.numSerie};
  }
};

// With the last LineaBuscada field false, the NIF is ignored and all three F-7 rows match. With it
// true, the NIF or the other ID narrows the match to one row. F-9 exists only as type A0, and that
// search keeps the NIF, so it selects A0-2 alone.
TEST_F(BusquedaRegistrosLinea, ElNifDelEmisorSeparaProveedoresConElMismoNumeroTambienEnElReintentoA0) {
  Registro("P1", "", "F-7", "B11111111");
  Registro("P2", "", "F-7", "B22222222");
  Registro("X1", "", "F-7", "X-ROMA-1");
  Registro("A0-1", "", "F-9", "B11111111", "A0");
  Registro("A0-2", "", "F-9", "B22222222", "A0");
  struct Caso {
    const char* nombre;
    envio::LineaBuscada linea;
    const char* ids;
  } casos[] = {
      {"por NIF", {"F-7", "B22222222", "", true}, "P2"},
      {"por otro id", {"F-7", "", "X-ROMA-1", true}, "X1"},
      {"sin identificación", {"F-7", "", "", true}, "P1,P2,X1"},
      // El reintento A0 conserva el NIF: nunca la respuesta de un proveedor en el registro de otro.
      {"reintento A0 con NIF", {"F-9", "B22222222", "", true}, "A0-2"},
      {"otro libro sin NIF", {"F-7", "B22222222", "", false}, "P1,P2,X1"},
  };
  // Tres registros del mismo número: la caja de duplicados en los dos casos que los toman todos.
  ui->EsperarCaja(ui::vbOK, "Existen registros duplicados").EsperarCaja(ui::vbOK, "Existen registros duplicados");
  // The two queued duplicate boxes belong to the two cases that select all three F-7 rows.
  for (const auto& c : casos) EXPECT_EQ(Buscar(c.linea).first, c.ids) << c.nombre;
}

// The number is matched as a literal value. Text shaped like a filter clause or a wildcard selects
// nothing, even though F-1 exists.
TEST_F(BusquedaRegistrosLinea, UnNumeroQueLlevaUnaSeleccionSoloSeleccionaEseNumero) {
  Registro("P1", "", "F-1", "B1");
  for (const char* numero : {"F-1)OR(NIF=B1", "*", "F-*", "%"})
    EXPECT_EQ(Buscar({numero, "", "", false}).first, "") << numero;
}

// A number with spaces is tried as pieces, series plus number or number alone, in a fixed order,
// and the piece that matched is written back into numSerie. For example, "A 15" finds series A
// with number 15 and leaves 15. With no match, the last form tried, C, remains.
TEST_F(BusquedaRegistrosLinea, LaBusquedaPorTrozosPruebaLasFormasEnSuOrdenYReescribeElNumero) {
  struct Caso {
    const char* nombre;
    std::vector<std::array<const char*, 2>> registros;  // serie, número
    const char* numero;
    const char* ids;
    const char* final;
  } casos[] = {
      {"dos trozos: serie y número", {{"A", "15"}}, "A 15", "R0", "15"},
      {"dos trozos: sólo el primero", {{"", "A"}}, "A 15", "R0", "A"},
      {"dos trozos: sólo el segundo", {{"", "15"}}, "A 15", "R0", "15"},
      {"tres trozos: el segundo", {{"", "B"}, {"", "B C"}}, "A B C", "R0", "B"},
      {"tres trozos: serie a con b c", {{"A", "B C"}}, "A B C", "R0", "B C"},
      {"tres trozos: a b", {{"", "A B"}}, "A B C", "R0", "A B"},
      {"tres trozos: serie a b con c", {{"A B", "C"}}, "A B C", "R0", "C"},
      {"tres trozos: b c", {{"", "B C"}}, "A B C", "R0", "B C"},
      {"tres trozos: c", {{"", "C"}}, "A B C", "R0", "C"},
      {"serie de más de diez caracteres", {{"SERIELARGA", "7"}}, "SERIELARGAX Y 7", "R0", "7"},
      {"nada: la última forma probada", {}, "A B C", "", "C"},
  };
  for (const auto& c : casos) {
    // Restarting the fixture gives each case an empty state table and a fresh window.
    TearDown();
    SetUp();
    int i = 0;
    for (const auto& r : c.registros) Registro("R" + std::to_string(i++), r[0], r[1], "B1");
    const auto [ids, final] = Buscar({c.numero, "", "", false});
    EXPECT_EQ(ids, c.ids) << c.nombre;
    EXPECT_EQ(final, c.final) << c.nombre;
  }
}

// Three rows with the same number raise the duplicate box once, in the current fiscal year. With
// ejercicioActual false, the same three rows are selected without any box.
TEST_F(BusquedaRegistrosLinea, TresRegistrosIgualesAvisanSoloEnElEjercicioActual) {
  for (std::string id : {"D1", "D2", "D3"}) Registro(id, "", "F-1", "B1");
  ui->EsperarCaja(ui::vbOK, "Existen registros duplicados");
  EXPECT_EQ(Buscar({"F-1", "", "", false}).first, "D1,D2,D3");
  envio::LineaBuscada anterior{"F-1", "", "", false};
  anterior.ejercicioActual = false;
  EXPECT_EQ(Buscar(anterior).first, "D1,D2,D3");
}

}  // namespace
