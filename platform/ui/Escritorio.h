// Apertura de documentos y arranque de programas del escritorio sin intérprete de órdenes: un
// vector de argumentos a posix_spawn (xdg-open para documentos, carpetas y direcciones).
#pragma once
#include <string>
#include <vector>

namespace ui {

// Lanza el programa (buscado en PATH si no lleva barra) y no espera; false si no pudo arrancar.
bool LanzarPrograma(const std::string& programa, const std::vector<std::string>& argumentos);
// Abre con el programa asociado del escritorio; false si no lo hay o no pudo abrirlo (espera un
// momento a que xdg-open lo diga).
bool AbrirConEscritorio(const std::string& rutaODireccion);

}  // namespace ui
