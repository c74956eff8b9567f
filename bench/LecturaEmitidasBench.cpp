// Banco de la importación de emitidas de un mes: la instalación de demostración con un libro de
// 1.000.000 de líneas (la misma que el banco de la lectura del libro), abierta con la apertura
// real; se importa un mes entero (lectura del libro de unas 80.000 líneas y clasificación de todas
// sus facturas) como la orden de importar, sin rejilla. Contadores: facturas leídas, registros
// clasificados y el pico de memoria del proceso (MB).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "InstalacionBanco.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/AperturaEmpresa.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "issued/ClasificadorEmitidas.h"
#include "issued/ImportacionEmitidas.h"
#include "vb/Reloj.h"

namespace {

using banco::kAnio;
using banco::PicoMemoriaMb;

// La ventana de la importación sin rejilla: el mes de mayo, IVA.
class VentanaBanco : public VentanaEmitidas {
public:
  explicit VentanaBanco(ConfiguracionTipos& tipos) : valores_("01/05/26", "31/05/26", 1, &tipos), tipos_(tipos) {}
  std::string PeriodoDesde() const override { return valores_.PeriodoDesde(); }
  std::string PeriodoHasta() const override { return valores_.PeriodoHasta(); }
  int32_t Regimen() const override { return 1; }
  bool TipoExcluido(long posicion) const override { return valores_.TipoExcluido(posicion); }
  bool SoloUnRegimenVisible() const override { return false; }
  void VaciarRejilla() override {}
  void MostrarEmitidasEnRejilla() override {}
  void MostrarFilasEmitidas(long) override {}
  void PanelEstado(const std::string&) override {}
  ConfiguracionTipos* TiposConfiguracion() override { return &tipos_; }

private:
  ValoresLectorLibro valores_;
  ConfiguracionTipos& tipos_;
};

ConfiguracionTipos& Preparar() {
  static ConfiguracionTipos tipos;
  static bool listo = false;
  if (listo) return tipos;
  banco::AbrirEmpresaBanco(tipos);
  ElPrograma().ModoAutomatico = false;  // el informe de incidencias no se abre en pantalla
  ElPrograma().NoAbrirInformeErrores = true;
  ElPrograma().MaximoEmitidas = "999999";  // que el límite no corte el mes
  ElPrograma().RegimenSeleccionado = 1;
  listo = true;
  return tipos;
}

// Importación del mes: lectura del libro (con la escritura de los ID SII en una transacción al
// acabar) y clasificación. Contadores: facturas leídas del libro, registros clasificados y el pico
// de memoria de la importación (MB, medido desde su comienzo).
void Importar(benchmark::State& state, bool sinIds) {
  ConfiguracionTipos& tipos = Preparar();
  VentanaBanco ventana(tipos);
  long registros = 0, facturas = 0;
  double pico = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (sinIds) banco::QuitarIds({"R", "F", "C", "K"});
    banco::ReiniciarPico();
    state.ResumeTiming();
    LeerEmitidasCol(ventana);
    state.PauseTiming();
    registros = ElPrograma().ColeccionEmitidas ? ElPrograma().ColeccionEmitidas->Count() : 0;
    benchmark::DoNotOptimize(registros);
    pico = std::max(pico, banco::MemoriaKb("VmHWM") / 1024.0);
    state.ResumeTiming();
  }
  // Las facturas del libro que la lectura da (una lectura aparte, fuera de la medida).
  {
    IncidenciasLibro inc;
    ValoresLectorLibro mayo("01/05/26", "31/05/26", 1, &tipos);
    LeerLibroPeriodo("EMITIDAS", "RCFK", inc, mayo);
    facturas = ElPrograma().ColeccionLibroIVA ? ElPrograma().ColeccionLibroIVA->Count() : 0;
    ElPrograma().ColeccionLibroIVA.reset();
  }
  state.counters["facturas"] = static_cast<double>(facturas);
  state.counters["registros"] = static_cast<double>(registros);
  state.counters["pico_MB"] = pico;
}

// El mes con los ID SII ya escritos por una lectura anterior.
void ImportarUnMes(benchmark::State& state) { Importar(state, false); }
BENCHMARK(ImportarUnMes)->Unit(benchmark::kMillisecond)->Iterations(3);
// La primera importación del proceso (lo que ve quien abre el programa e importa un mes): con
// --benchmark_filter=PrimeraImportacion el proceso entero se mide desde fuera.
BENCHMARK(ImportarUnMes)->Name("PrimeraImportacion")->Unit(benchmark::kMillisecond)->Iterations(1);
// La primera lectura del mes: ninguna de sus emitidas tiene aún ID SII (se escriben todos).
void ImportarUnMesSinIds(benchmark::State& state) { Importar(state, true); }
BENCHMARK(ImportarUnMesSinIds)->Unit(benchmark::kMillisecond)->Iterations(3);

// Sólo la clasificación del mes (la lectura del libro, fuera de la medida).
void ClasificarUnMes(benchmark::State& state) {
  ConfiguracionTipos& tipos = Preparar();
  VentanaBanco ventana(tipos);
  long registros = 0;
  for (auto _ : state) {
    state.PauseTiming();
    IncidenciasLibro incidencias;
    LeerLibroPeriodo("EMITIDAS", "RCFK", incidencias, ventana);
    ElPrograma().ColeccionEmitidas.reset();
    state.ResumeTiming();
    CrearColeccionEmitidas(incidencias);
    registros = ElPrograma().ColeccionEmitidas ? ElPrograma().ColeccionEmitidas->Count() : 0;
  }
  state.counters["registros"] = static_cast<double>(registros);
}
BENCHMARK(ClasificarUnMes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
