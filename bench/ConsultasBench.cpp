// Lectura de una página completa de la respuesta a una consulta (10000 registros, el máximo de la
// Agencia) y su conciliación con 10000 facturas locales; el pico de memoria del proceso va como
// contador (ru_maxrss).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Banco.h"
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/DetalleConciliacion.h"
#include "DLLGCol/transport/SiiConsultas.h"
#include "SIICollections/DLLGCol/queries/RespuestasPrueba.h"
#include "host/Instalacion.h"

namespace {

constexpr int kRegistros = 10000;

std::string Numero(int i) {
  char n[16];
  std::snprintf(n, sizeof n, "F-%05d", i);
  return n;
}

const std::string& FicheroPagina() {
  static const std::string ruta = [] {
    const auto carpeta = std::filesystem::temp_directory_path() / "vxsii-bench-consultas";
    std::filesystem::create_directories(carpeta);
    instalacion::Establecer(carpeta.string());
    std::vector<respuestas::Registro> registros(kRegistros);
    for (int i = 0; i < kRegistros; ++i) registros[static_cast<size_t>(i)].numSerie = Numero(i + 1);
    const std::string r = (carpeta / "pagina.xml").string();
    std::ofstream(r, std::ios::binary) << respuestas::RespuestaAeat(registros, true, "S");
    return r;
  }();
  return ruta;
}

// El libro local: una factura por registro, una de cada diez con otra base.
void LlenarLibroLocal() {
  for (int i = 1; i <= kRegistros; ++i) {
    auto d = std::make_shared<VxSIIGCol::DetalleConciliacion>();
    d->FACTURANo = Numero(i);
    d->PRESENTACION = "03";
    auto l = std::make_shared<VxSIIGCol::DetalleConciliacionIVA>();
    l->Base = i % 10 == 0 ? 90 : 100;
    l->CUOTAIVAIGIC = 21;
    l->PORCIVAIGIC = "21";
    d->DetallesConcIVA->Add(vb::Variant(l));
    d->AñadirDetalle(d, d->FACTURANo);
  }
}

void LeerYConciliarPaginaCompleta(benchmark::State& estado) {
  const std::string& fichero = FicheroPagina();
  size_t largo = 0;
  for (auto _ : estado) {
    estado.PauseTiming();
    VxSIIGCol::ReiniciarEstado();
    LlenarLibroLocal();
    auto c = std::make_shared<VxSIIGCol::SiiConsultas>();
    estado.ResumeTiming();
    const std::string texto = c->Leer_xml_Respuesta(fichero, "03", "2024");
    largo = texto.size();
    benchmark::DoNotOptimize(texto);
  }
  estado.counters["pico_MB"] = banco::PicoMemoriaMb();
  estado.counters["texto_bytes"] = static_cast<double>(largo);
  estado.counters["fichero_MB"] = static_cast<double>(std::filesystem::file_size(fichero)) / (1024.0 * 1024.0);
}
BENCHMARK(LeerYConciliarPaginaCompleta)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
