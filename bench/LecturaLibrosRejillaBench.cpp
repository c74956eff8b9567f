// Banco de la lectura de un mes de los libros por rejilla: la instalación de demostración con un
// libro de 1.000.000 de líneas (vxsii-demo --lines), abierta con la apertura real; se lee mayo en
// la rejilla con el lector de operaciones intracomunitarias (libro 3, que recorre el libro entero)
// y con el de cobros del criterio de caja (libro 5, que selecciona sus letras). La instalación se
// crea la primera vez en $VXSII_BENCH_DIR/rejilla y se reutiliza.
// Contadores: filas de la rejilla y el pico de memoria del proceso (MB).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "InstalacionBanco.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "commands/CapasVentana.h"
#include "common/SeleccionesTiposImpuesto.h"
#include "host/AperturaEmpresa.h"
#include "hostutilities/HostUtilities.h"
#include "mainwindow/FrmSII.h"
#include "otherbooks/LectorCriterioCaja.h"
#include "otherbooks/LectorIntracomunitarias.h"

namespace {

using banco::PicoMemoriaMb;

struct Ventana {
  ConfiguracionTipos tipos;
  std::unique_ptr<ventana::FrmSII> v;
};

Ventana& Preparar() {
  static Ventana w;
  if (w.v) return w;
  banco::UsarInstalacion("rejilla");
  ElPrograma().ModoAutomatico = true;  // sin cajas ni listados
  UtilidadesHost().SaveSetting("TIPOS340", "1", "", "VMMF");
  if (LecturaInicialVelmorix(w.tipos) != ResultadoApertura::Abierta) std::abort();
  ElPrograma().RegimenSeleccionado = 1;
  CargarTiposImpuesto(w.tipos);
  ventana::InstalarCapasVentana();
  w.v = std::make_unique<ventana::FrmSII>();
  w.v->cbcomunicacion.texto = "A0 Alta de facturas/registros";
  w.v->Text1 = {"01/05/26", "31/05/26"};
  w.v->SoloUnRegimen.visible = false;
  return w;
}

template <typename Lector>
void LeerMes(benchmark::State& state, Lector lector) {
  Ventana& w = Preparar();
  long filas = 0;
  for (auto _ : state) {
    w.v->FX1.Cols(37);
    w.v->FX1.Rows(1);
    w.v->FX1.Rows(7800);
    lector(*w.v, w.tipos, "05", "05");
    filas = w.v->FX1.Rows() - 1;
    benchmark::DoNotOptimize(filas);
  }
  state.counters["filas"] = static_cast<double>(filas);
  state.counters["pico_MB"] = PicoMemoriaMb();
}

void OperacionesIntracomunitarias(benchmark::State& state) { LeerMes(state, otroslibros::LeeOperacionesIntracomunitarias); }
BENCHMARK(OperacionesIntracomunitarias)->Unit(benchmark::kMillisecond)->Iterations(3);

void CobrosCriterioCaja(benchmark::State& state) { LeerMes(state, otroslibros::LeeCobrosCriterioCaja); }
BENCHMARK(CobrosCriterioCaja)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
