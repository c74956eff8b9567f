// Banco de HostTable sobre un libro iva01 de 1.000.000 de líneas (fechas de 2024 al azar, dos
// líneas por factura): selección de un mes por fecha, recorrido del mes y búsqueda por "ID SII".
// El libro se crea la primera vez en $VXSII_BENCH_DIR (o la carpeta temporal) y se reutiliza.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "Banco.h"
#include "hosttable/HostTable.h"
#include "vb/Fecha.h"
#include "vb/Formato.h"

using hosttable::Filtro;
using hosttable::HostTable;

namespace {

constexpr long kLineas = 1000000;

std::string IdSii(long factura) {
  char b[32];
  std::snprintf(b, sizeof b, "%010ld%04ld", 501120000L + factura, factura % 10000);
  return b;
}

std::string RutaLibro() {
  const std::filesystem::path carpeta = banco::RaizDatos();
  std::filesystem::create_directories(carpeta);
  return (carpeta / "iva0101.vxd").string();
}

void CrearLibro(const std::string& ruta) {
  std::filesystem::remove(ruta);
  HostTable::Crear(ruta, hosttable::TipoTabla::Iva01);
  HostTable t;
  t.Open(ruta);
  std::mt19937 azar(20240501);
  std::uniform_int_distribution<int> dia(0, 365);
  vb::Fecha inicio = vb::Fecha::Desde(2024, 1, 1);
  HostTable::Lote lote(t);
  for (long i = 0; i < kLineas; ++i) {
    long factura = i / 2;
    bool segunda = i % 2 == 1;
    static vb::Fecha fecha;
    if (!segunda) fecha = vb::Fecha(inicio.Serial() + dia(azar));
    std::string fechaTexto = vb::FormatoFecha(fecha, "dd/mm/yy");
    t.AddNew();
    std::string cliente = std::to_string(factura % 5000);
    t.SetField(1, 0, std::string("43").append(std::to_string(100000 + factura % 5000)));
    t.SetField(2, 0, std::string("CLIENTE ").append(cliente));
    t.SetField(3, 0, std::string("B").append(std::to_string(10000000 + factura % 5000)));
    t.SetField(5, 0, std::string("F-").append(std::to_string(factura)));
    t.SetField(6, 0, 100.0 + static_cast<double>(factura % 1000));
    t.SetField(7, 0, segunda ? "02" : "01");
    t.SetField(8, 0, std::to_string(factura));
    t.SetField(10, 0, "R");
    t.SetField(11, 0, fechaTexto);
    t.SetField(12, 0, segunda ? "2" : "1");
    t.SetField(13, 0, segunda ? 10 : 21);
    t.SetField(17, 0, segunda ? 10.0 : 21.0);
    t.SetField(20, 1, fechaTexto);
    t.SetField(21, 0, fechaTexto);
    t.SetField(24, 0, "A");
    t.SetField(35, 0, IdSii(factura));
    t.SetField(38, 0, "");
    t.Update();
  }
  lote.Confirmar();
}

HostTable& Libro() {
  static HostTable t;
  static bool listo = false;
  if (!listo) {
    std::string ruta = RutaLibro();
    bool valido = false;
    if (std::filesystem::exists(ruta) && t.Open(ruta)) valido = t.RecordCount() == kLineas;
    if (!valido) {
      t.Close();
      CrearLibro(ruta);
      t.Open(ruta);
    }
    listo = true;
  }
  return t;
}

const char* const kMes = "FECHA CONTABLE >= 01/05/24 AND FECHA CONTABLE <=31/05/24";

void BM_SeleccionarMes(benchmark::State& state) {
  HostTable& t = Libro();
  for (auto _ : state) {
    t.SetIndex("");
    t.SetFilter(kMes);
    benchmark::DoNotOptimize(t.RecordCount());
  }
  state.counters["lineas"] = static_cast<double>(t.RecordCount());
}
BENCHMARK(BM_SeleccionarMes)->Unit(benchmark::kMillisecond);

// Como los lectores del libro: el mes en el orden de factura, serie y tipo.
void BM_SeleccionarMesOrdenFactura(benchmark::State& state) {
  HostTable& t = Libro();
  for (auto _ : state) {
    t.SetIndex("FACTURA No.+SERIE FACTURAS+TIPO IVA/IGIC");
    t.SetFilter(kMes);
    benchmark::DoNotOptimize(t.RecordCount());
  }
  state.counters["lineas"] = static_cast<double>(t.RecordCount());
}
BENCHMARK(BM_SeleccionarMesOrdenFactura)->Unit(benchmark::kMillisecond);

// Recorrido del mes ya seleccionado leyendo los campos de un lector del libro.
void BM_RecorrerMes(benchmark::State& state) {
  HostTable& t = Libro();
  t.SetIndex("");
  t.SetFilter(kMes);
  double suma = 0;
  for (auto _ : state) {
    t.MoveFirst();
    while (!t.Eof()) {
      benchmark::DoNotOptimize(t.Field(1));
      benchmark::DoNotOptimize(t.Field(3));
      benchmark::DoNotOptimize(t.Field(5));
      suma += vb::TextoANumeroEs(t.Field(6).ComoTexto()).value_or(0);
      benchmark::DoNotOptimize(t.Field(17));
      benchmark::DoNotOptimize(t.Field(20, 1));
      benchmark::DoNotOptimize(t.Field(21));
      benchmark::DoNotOptimize(t.Field(35));
      t.MoveNext();
    }
  }
  benchmark::DoNotOptimize(suma);
  state.counters["lineas"] = static_cast<double>(t.RecordCount());
}
BENCHMARK(BM_RecorrerMes)->Unit(benchmark::kMillisecond);

// Recorrido de un día que reescribe un campo de cada línea, como los lectores que anotan el ID SII
// en el libro: cada Update confirma (y en iva01 cada confirmación llega al disco) o, en un lote,
// una sola confirmación para todo el día.
void EditarDia(benchmark::State& state, bool enLote) {
  HostTable& t = Libro();
  t.SetIndex("");
  t.SetFilter("FECHA CONTABLE = 15/05/24");
  for (auto _ : state) {
    std::optional<HostTable::Lote> lote;
    if (enLote) lote.emplace(t);
    t.MoveFirst();
    while (!t.Eof()) {
      t.Edit();
      t.SetField(38, 0, "");
      t.Update();
      t.MoveNext();
    }
    if (lote) lote->Confirmar();
  }
  state.counters["lineas"] = static_cast<double>(t.RecordCount());
  state.counters["por_linea_us"] = benchmark::Counter(static_cast<double>(t.RecordCount()),
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
}
void BM_RecorrerDiaEditando(benchmark::State& state) { EditarDia(state, false); }
BENCHMARK(BM_RecorrerDiaEditando)->Unit(benchmark::kMillisecond);
void BM_RecorrerDiaEditandoEnLote(benchmark::State& state) { EditarDia(state, true); }
BENCHMARK(BM_RecorrerDiaEditandoEnLote)->Unit(benchmark::kMillisecond);

// Apertura, MoveFirst y búsqueda de una factura, como las consultas sueltas al libro.
void BM_AbrirYBuscarIdSii(benchmark::State& state) {
  Libro();
  std::mt19937 azar(11);
  std::uniform_int_distribution<long> factura(0, kLineas / 2 - 1);
  for (auto _ : state) {
    HostTable t;
    t.Open(RutaLibro(), "");
    t.MoveFirst();
    t.SetFilter(Filtro::Campo("ID SII").Igual(IdSii(factura(azar))));
    t.MoveFirst();
    benchmark::DoNotOptimize(t.RecordCount());
    benchmark::DoNotOptimize(t.Field(5));
    t.Close();
  }
}
BENCHMARK(BM_AbrirYBuscarIdSii)->Unit(benchmark::kMicrosecond);

// Búsqueda de las líneas de una factura por su ID SII (valor de fuera: constructor de filtros).
void BM_BuscarIdSii(benchmark::State& state) {
  HostTable& t = Libro();
  t.SetIndex("");
  std::mt19937 azar(7);
  std::uniform_int_distribution<long> factura(0, kLineas / 2 - 1);
  for (auto _ : state) {
    t.SetFilter(Filtro::Campo("ID SII").Igual(IdSii(factura(azar))));
    if (t.RecordCount() != 2) state.SkipWithError("búsqueda sin las dos líneas");
    benchmark::DoNotOptimize(t.Field(5));
  }
}
BENCHMARK(BM_BuscarIdSii)->Unit(benchmark::kMicrosecond);

// La misma búsqueda con la forma de texto ("ID SII =" + id).
void BM_BuscarIdSiiTexto(benchmark::State& state) {
  HostTable& t = Libro();
  t.SetIndex("");
  std::mt19937 azar(7);
  std::uniform_int_distribution<long> factura(0, kLineas / 2 - 1);
  for (auto _ : state) {
    t.SetFilter("ID SII =" + IdSii(factura(azar)));
    if (t.RecordCount() != 2) state.SkipWithError("búsqueda sin las dos líneas");
    benchmark::DoNotOptimize(t.Field(5));
  }
}
BENCHMARK(BM_BuscarIdSiiTexto)->Unit(benchmark::kMicrosecond);

}  // namespace

// Coste de una confirmación suelta según la durabilidad de la tabla: VXSII (veredictos de la
// Agencia, synchronous=FULL) frente a vxtra (auditoría, synchronous=NORMAL). Cada iteración es un
// Edit + SetField + Update sobre una tabla pequeña en la carpeta del banco (el disco de verdad).
void BM_ConfirmarUnCambio(benchmark::State& state) {
  const bool completa = state.range(0) == 1;
  const auto tipo = completa ? hosttable::TipoTabla::Vxsii : hosttable::TipoTabla::Vxtra;
  const std::string ruta = (std::filesystem::path(RutaLibro()).parent_path() /
                            (completa ? "vxsii_durable.vxd" : "vxtra_normal.vxd")).string();
  std::filesystem::remove(ruta);
  std::filesystem::remove(ruta + "-wal");
  std::filesystem::remove(ruta + "-shm");
  HostTable::Crear(ruta, tipo);
  HostTable t;
  t.Open(ruta);
  for (int i = 0; i < 100; ++i) {
    t.AddNew();
    t.SetField(3, 0, "inicial");
    t.Update();
  }
  t.MoveFirst();
  long n = 0;
  for (auto _ : state) {
    t.Edit();
    t.SetField(3, 0, "valor " + std::to_string(n++));
    t.Update();
  }
  state.SetLabel(completa ? "VXSII synchronous=FULL" : "vxtra synchronous=NORMAL");
}
BENCHMARK(BM_ConfirmarUnCambio)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
