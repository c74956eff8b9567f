// Banco de la lectura de recibidas de un mes: la instalación de demostración con un libro de
// 1.000.000 de líneas (la de los demás bancos de lectura), abierta con la apertura real; se lee
// mayo entero (unas 80.000 líneas del libro, la mitad recibidas) con todas sus comprobaciones y
// clases, con el lector por rejilla y, a su lado, con la carga por colecciones (lectura del libro
// en ColeccionLibroIVA y el lector por colecciones). Contadores: facturas en la rejilla y el pico
// de memoria de cada lector (MB), medido desde su comienzo (el pico del proceso se pone a cero).
// Las variantes "PrimeraLectura" quitan antes de cada vuelta (fuera de la medida) el ID SII de las
// recibidas del mes: miden la primera lectura, la que lo escribe en todas sus líneas. "LibroNuevo"
// quita el de todas las líneas del libro, como está antes de su primera lectura (medio libro con
// el ID en blanco era lo que volvía cuadrática la primera lectura). "PlanSeleccionFactura" deja en
// su etiqueta el plan de SQLite de la selección de una factura en ese libro.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "InstalacionBanco.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/AperturaEmpresa.h"
#include "host/IdentidadFactura.h"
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

// Deja sin ID SII las líneas de recibidas de mayo (letras S, G, T y L), o todas las del libro, en
// una sola transacción.
void QuitarIds(bool todoElLibro) { banco::QuitarIds({"S", "G", "T", "L"}, todoElLibro); }

enum class Ids { Leidos, QuitadosDelMes, QuitadosDelLibro };

template <class Lector>
void Medir(benchmark::State& state, Lector leer, Ids ids = Ids::Leidos) {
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
    if (ids != Ids::Leidos) QuitarIds(ids == Ids::QuitadosDelLibro);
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
        Ids::QuitadosDelMes);
}
void LeerRecibidasPrimeraLecturaPorColecciones(benchmark::State& state) {
  Medir(state, [](VentanaBanco& v, ConfiguracionTipos& t) { recibidascol::LeerRecibidasCol(v, t); },
        Ids::QuitadosDelMes);
}
void LeerRecibidasLibroNuevo(benchmark::State& state) {
  Medir(state, [](VentanaBanco& v, ConfiguracionTipos& t) { recibidas::Lee_Facturas_Recibidas(v, t, "05", "05", false); },
        Ids::QuitadosDelLibro);
}

// Plan de la selección de las líneas de una factura de mayo en el libro sin ningún ID: por el
// índice del asiento, nunca un recorrido del libro.
void PlanSeleccionFactura(benchmark::State& state) {
  Preparar();
  QuitarIds(true);
  hosttable::HostTable t;
  if (!t.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa))) std::abort();
  t.SetFilter(hosttable::Filtro::Campo("FECHA CONTABLE").Igual("05/05/26").Y(hosttable::Filtro::Campo(10).Igual("S")));
  const libroiva::IdentidadFactura f = libroiva::IdentidadFactura::De(t);
  std::string plan;
  for (auto _ : state) plan = t.QueryPlan(f.LineasSinId());
  state.SetLabel(plan);
}
BENCHMARK(PlanSeleccionFactura)->Iterations(1);
BENCHMARK(LeerRecibidasLibroNuevo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LeerRecibidasUnMes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LeerRecibidasUnMesPorColecciones)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LeerRecibidasPrimeraLectura)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LeerRecibidasPrimeraLecturaPorColecciones)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
