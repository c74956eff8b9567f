// Lo que comparten los bancos: dónde dejan sus datos y el pico de memoria del proceso.
#pragma once

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace banco {

// Carpeta de los datos de los bancos: $VXSII_BENCH_DIR o, sin ella, vxsii-bench en el temporal.
inline std::filesystem::path RaizDatos() {
  const char* d = std::getenv("VXSII_BENCH_DIR");
  return d && *d ? std::filesystem::path(d) : std::filesystem::temp_directory_path() / "vxsii-bench";
}

inline double PicoMemoriaMb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_maxrss) / 1024.0;
}

// Kilobytes de una línea de /proc/self/status ("VmRSS", "VmHWM").
inline long MemoriaKb(const char* campo) {
  std::ifstream f("/proc/self/status");
  for (std::string linea; std::getline(f, linea);)
    if (linea.rfind(campo, 0) == 0) return std::atol(linea.c_str() + std::string(campo).size() + 1);
  return 0;
}
// Vuelve a poner el pico de memoria del proceso en lo que ocupa ahora.
inline void ReiniciarPico() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace banco
