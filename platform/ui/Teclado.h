// Estado de los bloqueos del teclado tal como está, no como lo contaba la última tecla: el del
// servidor gráfico cuando la ventana corre sobre uno (lo lee la interfaz) y, si no lo da, el de los
// indicadores que el núcleo de Linux lleva para cada teclado (/sys/class/leds).
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace ui {

// Bloqueo numérico: true si algún teclado lo tiene puesto; sin ningún indicador que leer (sin
// teclado físico, otra plataforma), no se sabe.
std::optional<bool> EstadoBloqueoNumerico(const std::string& carpetaIndicadores = "/sys/class/leds");

// Lector del servidor gráfico: su indicador, o nada si no corre sobre uno o no lo dice.
using LectorBloqueo = std::function<std::optional<bool>()>;

// El indicador del servidor manda (en una máquina virtual o una pantalla remota el usuario cambia
// el del servidor y no hay LED que leer); sin él, los indicadores del núcleo.
std::optional<bool> BloqueoNumerico(const LectorBloqueo& servidor,
                                    const std::string& carpetaIndicadores = "/sys/class/leds");

}  // namespace ui
