// Lo que comparten los bancos: dónde dejan sus datos y el pico de memoria del proceso.
#pragma once

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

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

}  // namespace banco
