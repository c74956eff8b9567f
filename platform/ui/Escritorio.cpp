// Arranque de programas con posix_spawnp; el hijo se recoge en segundo plano para no dejar zombis.
#include "ui/Escritorio.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace ui {

bool LanzarPrograma(const std::string& programa, const std::vector<std::string>& argumentos) {
  if (programa.empty()) return false;
  std::vector<std::string> copia{programa};
  copia.insert(copia.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& a : copia) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  std::thread([pid] {
    int estado = 0;
    waitpid(pid, &estado, 0);
  }).detach();
  return true;
}

bool AbrirConEscritorio(const std::string& rutaODireccion) {
  if (rutaODireccion.empty()) return false;
  return LanzarPrograma("xdg-open", {rutaODireccion});
}

}  // namespace ui
