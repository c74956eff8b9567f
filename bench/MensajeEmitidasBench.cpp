// Banco del mensaje de facturas emitidas: 10.000 facturas (el máximo de un envío) en memoria, cada
// una con una línea sujeta no exenta, contraparte con NIF y descripción, escritas por ToXML (texto,
// fichero UTF-8 al lado y renombrado). Mide el tiempo y el pico de memoria que añade el mensaje;
// ProcesoCompleto: una vez, también la creación de los registros (el proceso entero que
// scripts/bench.sh cronometra al lado del de referencia es bench/proceso/MensajeProceso.cpp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Banco.h"
#include "RegistrosBanco.h"
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/SiiEmitidas.h"
#include "issued/RegistrosDesglose.h"
#include "vb/Reloj.h"

namespace {

using namespace VxSIIGCol;

constexpr int kFacturas = 10000;

using banco::MemoriaKb;
using banco::ReiniciarPico;

std::string Carpeta() {
  const auto c = banco::RaizDatos() / "mensajes";
  std::filesystem::create_directories(c);
  return c.string() + "/";
}

std::unique_ptr<SiiEmitidas> Libro() {
  auto libro = std::make_unique<SiiEmitidas>();
  banco::Emitidas(*libro, kFacturas);
  return libro;
}

void Preparar(std::shared_ptr<vb::RelojFalso>& reloj) {
  Estado().VersionEsquema = "1.1";
  Estado().RutaSii = Carpeta();
  reloj = std::make_shared<vb::RelojFalso>();
  vb::EstablecerReloj(reloj);
}

// ToXML de 10.000 facturas ya en memoria: texto, fichero y renombrado.
void BM_MensajeEmitidas10000(benchmark::State& estado) {
  // La memoria se mide en la primera llamada, con el proceso aún sin páginas libres que reutilizar.
  static double mbRegistros = 0, mbPico = 0;
  static bool medido = false;
  std::shared_ptr<vb::RelojFalso> reloj;
  Preparar(reloj);
  const long antes = MemoriaKb("VmRSS");
  auto libro = Libro();
  const long conRegistros = MemoriaKb("VmRSS");
  ReiniciarPico();
  const long base = MemoriaKb("VmRSS");
  size_t bytes = 0;
  for (auto _ : estado) {
    const std::string ruta = libro->ToXML("", false, 1).ComoTexto();
    estado.PauseTiming();
    bytes = std::filesystem::file_size(ruta);
    std::filesystem::remove(ruta);
    reloj->Avanzar(1000);  // otro segundo: otro nombre
    estado.ResumeTiming();
  }
  if (!medido) {
    medido = true;
    mbRegistros = static_cast<double>(conRegistros - antes) / 1024.0;
    mbPico = static_cast<double>(MemoriaKb("VmHWM") - base) / 1024.0;
  }
  estado.counters["MB_mensaje"] = static_cast<double>(bytes) / 1e6;
  estado.counters["MB_registros"] = mbRegistros;
  estado.counters["MB_pico_del_mensaje"] = mbPico;
  vb::EstablecerReloj(nullptr);
}
BENCHMARK(BM_MensajeEmitidas10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sólo el texto del mensaje, sin fichero.
void BM_TextoEmitidas10000(benchmark::State& estado) {
  std::shared_ptr<vb::RelojFalso> reloj;
  Preparar(reloj);
  auto libro = Libro();
  for (auto _ : estado) benchmark::DoNotOptimize(libro->GenerarXml(true));
  vb::EstablecerReloj(nullptr);
}
BENCHMARK(BM_TextoEmitidas10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Referencias: crear los 10.000 registros en memoria, y escribir los mismos bytes sin más (fwrite
// de una vez y cierre, sin fsync): el suelo de la escritura en esta máquina.
void BM_Registros10000(benchmark::State& estado) {
  for (auto _ : estado) benchmark::DoNotOptimize(Libro());
}
BENCHMARK(BM_Registros10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EscrituraCruda(benchmark::State& estado) {
  std::shared_ptr<vb::RelojFalso> reloj;
  Preparar(reloj);
  const std::string texto = Libro()->GenerarXml(true);
  const std::string ruta = Carpeta() + "cruda.xml";
  for (auto _ : estado) {
    std::FILE* f = std::fopen(ruta.c_str(), "wb");
    std::fwrite(texto.data(), 1, texto.size(), f);
    std::fclose(f);
    estado.PauseTiming();
    std::filesystem::remove(ruta);
    estado.ResumeTiming();
  }
  vb::EstablecerReloj(nullptr);
}
BENCHMARK(BM_EscrituraCruda)->Unit(benchmark::kMillisecond)->UseRealTime();

// Una vez todo: crear los registros y escribir el mensaje.
void BM_ProcesoCompleto(benchmark::State& estado) {
  std::shared_ptr<vb::RelojFalso> reloj;
  Preparar(reloj);
  for (auto _ : estado) {
    auto libro = Libro();
    const std::string ruta = libro->ToXML("", false, 1).ComoTexto();
    estado.PauseTiming();
    std::filesystem::remove(ruta);
    reloj->Avanzar(1000);
    estado.ResumeTiming();
  }
  vb::EstablecerReloj(nullptr);
}
BENCHMARK(BM_ProcesoCompleto)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
