// Estado de los bloqueos del teclado tal como está, no como lo contaba la última tecla: se lee
// de los indicadores que el núcleo de Linux lleva para cada teclado (/sys/class/leds).
#pragma once
#include <optional>
#include <string>

namespace ui {

// Bloqueo numérico: true si algún teclado lo tiene puesto; sin ningún indicador que leer (sin
// teclado físico, otra plataforma), no se sabe.
std::optional<bool> EstadoBloqueoNumerico(const std::string& carpetaIndicadores = "/sys/class/leds");

}  // namespace ui
