// Estado de los bloqueos del teclado (ver Teclado.h).
#include "ui/Teclado.h"

#include <filesystem>
#include <fstream>

namespace ui {

std::optional<bool> EstadoBloqueoNumerico(const std::string& carpetaIndicadores) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::optional<bool> estado;
  // A directory that cannot be read sets ec, so the loop never runs and no value is returned; an
  // error midway stops the loop with what was read so far.
  for (fs::directory_iterator it(carpetaIndicadores, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string nombre = it->path().filename().string();
    const std::string sufijo = "::numlock";
    if (nombre.size() < sufijo.size() || nombre.compare(nombre.size() - sufijo.size(), sufijo.size(), sufijo) != 0)
      continue;
    std::ifstream brillo(it->path() / "brightness");
    int valor = 0;
    if (!(brillo >> valor)) continue;
    // Any readable numlock brightness above 0 makes the result true for good: readings 0 and 1
    // give true, a single 0 gives false.
    estado = estado.value_or(false) || valor > 0;
  }
  return estado;
}

std::optional<bool> BloqueoNumerico(const LectorBloqueo& servidor, const std::string& carpetaIndicadores) {
  // The server's value wins when it gives one; an empty function or no value falls back to the
  // kernel indicators.
  if (servidor)
    if (const std::optional<bool> estado = servidor()) return estado;
  return EstadoBloqueoNumerico(carpetaIndicadores);
}

}  // namespace ui
