// Banco de la lectura de un mes del libro de IVA/IGIC en ColeccionLibroIVA: la instalación de
// demostración con un libro de 1.000.000 de líneas (vxsii-demo --lines), abierta con la apertura
// real; se lee un mes entero (todas las letras de facturas, unas 80.000 líneas) con sus escrituras
// del ID SII. La instalación se crea la primera vez en $VXSII_BENCH_DIR/lectura y se reutiliza.
// Contadores: líneas y facturas leídas y el pico de memoria del proceso (MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "InstalacionBanco.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/AperturaEmpresa.h"
#include "host/LectorLibroIva.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Reloj.h"

namespace {

using banco::PicoMemoriaMb;

ConfiguracionTipos& Preparar() {
  static ConfiguracionTipos tipos;
  static bool listo = false;
  if (listo) return tipos;
  banco::UsarInstalacion();
  ElPrograma().ModoAutomatico = true;  // sin cajas
  if (LecturaInicialVelmorix(tipos) != ResultadoApertura::Abierta) std::abort();
  ElPrograma().MaximoEmitidas = "999999";  // que el límite no corte el mes
  ElPrograma().RegimenSeleccionado = 1;
  listo = true;
  return tipos;
}

void LeerUnMes(benchmark::State& state) {
  ConfiguracionTipos& tipos = Preparar();
  ValoresLectorLibro mes("01/05/26", "31/05/26", 1, &tipos);
  long lineas = 0, facturas = 0;
  for (auto _ : state) {
    IncidenciasLibro inc;
    ElPrograma().ColeccionLibroIVA.reset();
    const ResumenLectura r = LEERLIBROIVAIGIC("EMITIDAS", "RFSG", inc, mes);
    lineas = r.admitidas;
    facturas = ElPrograma().ColeccionLibroIVA ? ElPrograma().ColeccionLibroIVA->Count() : 0;
    benchmark::DoNotOptimize(facturas);
  }
  state.counters["lineas"] = static_cast<double>(lineas);
  state.counters["facturas"] = static_cast<double>(facturas);
  state.counters["pico_MB"] = PicoMemoriaMb();
}
BENCHMARK(LeerUnMes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Referencia: la misma selección y orden con sólo la lectura de los campos que toma el lector.
void RecorrerUnMes(benchmark::State& state) {
  Preparar();
  const Programa& p = ElPrograma();
  for (auto _ : state) {
    hosttable::HostTable t;
    t.Open(libroiva::Ruta(p.CarpetaDatos, p.NumeroEmpresa));
    t.SetFilter(hosttable::Filtro::Campo("FECHA CONTABLE").MayorOIgual("01/05/26").Y(
        hosttable::Filtro::Campo("FECHA CONTABLE").MenorOIgual("31/05/26")));
    const auto t0 = std::chrono::steady_clock::now();
    t.SetIndex(libroiva::kIndiceFacturas);
    t.MoveFirst();
    long n = t.RecordCount();
    const auto t1 = std::chrono::steady_clock::now();
    size_t bytes = 0;
    for (; !t.Eof(); t.MoveNext())
      for (const auto& c : libroiva::kCampos) bytes += t.Field(c.numero, c.sub).ComoTexto().size();
    const auto t2 = std::chrono::steady_clock::now();
    // Y otra vez escribiendo el ID SII en cada línea, en lotes como el lector.
    t.MoveFirst();
    long k = 0;
    std::optional<hosttable::HostTable::Lote> lote;
    for (; !t.Eof(); t.MoveNext()) {
      if (!lote) lote.emplace(t);
      t.Edit();
      t.SetField(libroiva::kIdSii, 0, "B" + std::to_string(++k));
      t.Update();
      if (k % 100000 == 0) {
        lote->Confirmar();
        lote.reset();
      }
    }
    if (lote) lote->Confirmar();
    const auto t3 = std::chrono::steady_clock::now();
    state.counters["escritura_ms"] = std::chrono::duration<double, std::milli>(t3 - t2).count();
    benchmark::DoNotOptimize(bytes);
    state.counters["lineas"] = static_cast<double>(n);
    state.counters["seleccion_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
    state.counters["recorrido_ms"] = std::chrono::duration<double, std::milli>(t2 - t1).count();
  }
}
BENCHMARK(RecorrerUnMes)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
