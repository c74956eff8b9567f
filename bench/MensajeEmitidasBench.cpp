// Banco del mensaje de facturas emitidas: 10.000 facturas (el máximo de un envío) en memoria, cada
// una con una línea sujeta no exenta, contraparte con NIF y descripción, escritas por ToXML (texto,
// fichero UTF-8 al lado y renombrado). Mide el tiempo y el pico de memoria que añade el mensaje;
// ProcesoCompleto (una vez, también la creación de los registros) es el que scripts/bench.sh cronometra
// como proceso entero al lado del de referencia.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Banco.h"
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/SiiEmitidas.h"
#include "issued/RegistrosDesglose.h"
#include "vb/Reloj.h"

namespace {

using namespace VxSIIGCol;

constexpr int kFacturas = 10000;

// Kilobytes de una línea de /proc/self/status ("VmRSS", "VmHWM").
long MemoriaKb(const char* campo) {
  std::ifstream f("/proc/self/status");
  for (std::string linea; std::getline(f, linea);)
    if (linea.rfind(campo, 0) == 0) return std::atol(linea.c_str() + std::string(campo).size() + 1);
  return 0;
}
// Vuelve a poner el pico de memoria del proceso en lo que ocupa ahora.
void ReiniciarPico() { std::ofstream("/proc/self/clear_refs") << "5"; }

std::string Carpeta() {
  const auto c = banco::RaizDatos() / "mensajes";
  std::filesystem::create_directories(c);
  return c.string() + "/";
}

std::unique_ptr<SiiEmitidas> Libro() {
  auto libro = std::make_unique<SiiEmitidas>();
  auto& e = *libro->Emisor();
  e.SiiNombreRazon = "EMPRESA DEMO SL";
  e.SiiNIF = "B12345674";
  char texto[64];
  for (int i = 0; i < kFacturas; ++i) {
    const double base = 100 + i % 900;
    auto r = std::make_shared<DetallesEmitidas>();
    r->Ejercicio = "2026";
    r->Periodo = "03";
    r->IDFactura_IDEmisorFactura_NIF = "B12345674";
    std::snprintf(texto, sizeof texto, "A-%06d", i);
    r->IDFactura_NumSerieFacturaEmisor = texto;
    r->IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2026, 3, 5);
    r->TipoFactura = TFactura::F1_Factura;
    r->ClaveRegimenEspecialOTrascendencia = ClaveOperacion::Operacion_Regimen_Comun_Emitidas_01;
    r->ImporteTotal = base * 1.21;
    std::snprintf(texto, sizeof texto, "VENTAS FACTURA A-%06d", i);
    r->DescripcionOperacion = texto;
    std::snprintf(texto, sizeof texto, "CLIENTE %d SL", i);
    r->Contraparte_NombreRazon = texto;
    r->Contraparte_Nif = "12345678Z";
    for (auto* c : {&r->ZOPT_DetallesInmuebles, &r->ZOPT_DatosArticulo25, &r->DetallesSujetaExenta,
                    &r->DetallesSujetaNoExenta, &r->DetallesPrestacionServiciosSujetaExenta,
                    &r->DetallesPrestacionServiciosSujetaNoExenta, &r->DetallesEntregaSujetaExenta,
                    &r->DetallesEntregaSujetaNoExenta})
      *c = vb::NuevaColeccion();
    auto l = std::make_shared<DETEMSUJNOEX>();
    l->DETEMSUJNOEX01TIPONOEXENTA = "S1";
    l->DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = 21;
    l->DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = base;
    l->DETEMSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = base * 0.21;
    r->DetallesSujetaNoExenta->Add(vb::Variant(std::shared_ptr<vb::Dispatch>(l)));
    libro->AñadirDetalle(vb::Variant(std::shared_ptr<vb::Dispatch>(r)));
  }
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

// Una vez todo: crear los registros y escribir el mensaje (lo que cronometra scripts/bench.sh al
// lado del proceso de referencia).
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
