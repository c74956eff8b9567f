// Banco de la lectura de recibidas de un mes a la rejilla: la instalación de demostración con un
// libro de 1.000.000 de líneas (la de los demás bancos de lectura), abierta con la apertura real;
// se lee mayo entero (unas 80.000 líneas del libro, la mitad recibidas) con todas sus
// comprobaciones y clases, como la carga del libro de recibidas. Contadores: facturas en la
// rejilla, líneas del periodo y el pico de memoria del proceso (MB).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "InstalacionBanco.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/AperturaEmpresa.h"
#include "mainwindow/Rejilla.h"
#include "received/LectorRecibidas.h"
#include "vb/Reloj.h"

namespace {

using banco::PicoMemoriaMb;

class VentanaBanco : public recibidas::VentanaRecibidas {
public:
  ventana::Rejilla rejilla;
  ventana::Rejilla& Rejilla() override { return rejilla; }
  std::string PeriodoDesde() const override { return "01/05/26"; }
  std::string PeriodoHasta() const override { return "31/05/26"; }
  bool SoloUnRegimenVisible() const override { return false; }
  std::string TipoComunicacion() const override { return "A0 Alta"; }
  void PanelEstado(const std::string&) override {}
};

ConfiguracionTipos& Preparar() {
  static ConfiguracionTipos tipos;
  static bool listo = false;
  if (listo) return tipos;
  banco::AbrirEmpresaBanco(tipos);
  ElPrograma().ModoAutomatico = true;  // sin cajas: las incidencias van al registro
  ElPrograma().RegimenSeleccionado = 1;
  listo = true;
  return tipos;
}

void LeerRecibidasUnMes(benchmark::State& state) {
  ConfiguracionTipos& tipos = Preparar();
  long filas = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VentanaBanco ventana;
    ventana.rejilla.Cols(37);
    ventana.rejilla.Rows(7800);  // las filas de trabajo de la ventana
    ElPrograma().LecturaColeccionRecibidas = 1;
    ElPrograma().RegistroEjecucion.Clear();
    state.ResumeTiming();
    recibidas::Lee_Facturas_Recibidas(ventana, tipos, "05", "05", false);
    filas = ventana.rejilla.Rows() - 1;
    benchmark::DoNotOptimize(filas);
  }
  state.counters["facturas"] = static_cast<double>(filas);
  state.counters["pico_MB"] = PicoMemoriaMb();
}
BENCHMARK(LeerRecibidasUnMes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
