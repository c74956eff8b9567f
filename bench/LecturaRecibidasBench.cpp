// Banco de la lectura de recibidas de un mes: la instalación de demostración con un libro de
// 1.000.000 de líneas (la de los demás bancos de lectura), abierta con la apertura real; se lee
// mayo entero (unas 80.000 líneas del libro, la mitad recibidas) con todas sus comprobaciones y
// clases, con el lector por rejilla y, a su lado, con la carga por colecciones (lectura del libro
// en ColeccionLibroIVA y el lector por colecciones). Contadores: facturas en la rejilla y el pico
// de memoria de cada lector (MB), medido desde su comienzo (el pico del proceso se pone a cero).
// Las variantes "PrimeraLectura" quitan antes de cada vuelta (fuera de la medida) el ID SII de las
// recibidas del mes: miden la primera lectura, la que lo escribe en todas sus líneas.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "InstalacionBanco.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/AperturaEmpresa.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "mainwindow/Rejilla.h"
#include "received/LectorRecibidas.h"
#include "receivedcollections/LecturaRecibidasCol.h"
#include "vb/Reloj.h"

namespace {

class VentanaBanco : public recibidascol::VentanaRecibidasCol {
public:
  ventana::Rejilla rejilla;
  ventana::Rejilla& Rejilla() override { return rejilla; }
  std::string PeriodoDesde() const override { return "01/05/26"; }
  std::string PeriodoHasta() const override { return "31/05/26"; }
  bool SoloUnRegimenVisible() const override { return false; }
  std::string TipoComunicacion() const override { return "A0 Alta"; }
  void PanelEstado(const std::string&) override {}
  double AnchoVentana() const override { return 15000; }
  int LibroElegido() const override { return 1; }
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

// Deja sin ID SII las líneas de recibidas de mayo (letras S, G, T y L), en una sola transacción.
void QuitarIdsRecibidasDelMes() { banco::QuitarIdsDelMes({"S", "G", "T", "L"}); }

template <class Lector>
void Medir(benchmark::State& state, Lector leer, bool primeraLectura = false) {
  ConfiguracionTipos& tipos = Preparar();
  long filas = 0;
  double pico = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VentanaBanco ventana;
    ventana.rejilla.Cols(37);
    ventana.rejilla.Rows(7800);  // las filas de trabajo de la ventana
    ElPrograma().LecturaColeccionRecibidas = 1;
    ElPrograma().RegistroEjecucion.Clear();
    ElPrograma().ColeccionRecibidas.reset();
    if (primeraLectura) QuitarIdsRecibidasDelMes();
    banco::ReiniciarPico();
    state.ResumeTiming();
    leer(ventana, tipos);
    state.PauseTiming();
    filas = ventana.rejilla.Rows() - 1;
    benchmark::DoNotOptimize(filas);
    pico = std::max(pico, banco::MemoriaKb("VmHWM") / 1024.0);
    state.ResumeTiming();
  }
  state.counters["facturas"] = static_cast<double>(filas);
  state.counters["pico_MB"] = pico;
}

void LeerRecibidasUnMes(benchmark::State& state) {
  Medir(state, [](VentanaBanco& v, ConfiguracionTipos& t) { recibidas::Lee_Facturas_Recibidas(v, t, "05", "05", false); });
}
void LeerRecibidasUnMesPorColecciones(benchmark::State& state) {
  Medir(state, [](VentanaBanco& v, ConfiguracionTipos& t) { recibidascol::LeerRecibidasCol(v, t); });
}
void LeerRecibidasPrimeraLectura(benchmark::State& state) {
  Medir(state, [](VentanaBanco& v, ConfiguracionTipos& t) { recibidas::Lee_Facturas_Recibidas(v, t, "05", "05", false); },
        true);
}
void LeerRecibidasPrimeraLecturaPorColecciones(benchmark::State& state) {
  Medir(state, [](VentanaBanco& v, ConfiguracionTipos& t) { recibidascol::LeerRecibidasCol(v, t); }, true);
}
BENCHMARK(LeerRecibidasUnMes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LeerRecibidasUnMesPorColecciones)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LeerRecibidasPrimeraLectura)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LeerRecibidasPrimeraLecturaPorColecciones)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
