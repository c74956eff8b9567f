// Arranque de programas con posix_spawnp; el hijo se recoge en segundo plano para no dejar zombis.
#include "ui/Escritorio.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace ui {

namespace {

// Arranca el programa; 0 si no pudo.
pid_t Arrancar(const std::string& programa, const std::vector<std::string>& argumentos) {
  if (programa.empty()) return 0;
  std::vector<std::string> copia{programa};
  copia.insert(copia.end(), argumentos.begin(), argumentos.end());
  std::vector<char*> argv;
  for (auto& a : copia) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return 0;
  return pid;
}

void RecogerEnSegundoPlano(pid_t pid) {
  std::thread([pid] {
    int estado = 0;
    waitpid(pid, &estado, 0);
  }).detach();
}

}  // namespace

bool LanzarPrograma(const std::string& programa, const std::vector<std::string>& argumentos) {
  const pid_t pid = Arrancar(programa, argumentos);
  if (pid == 0) return false;
  RecogerEnSegundoPlano(pid);
  return true;
}

bool AbrirConEscritorio(const std::string& rutaODireccion) {
  if (rutaODireccion.empty()) return false;
  // xdg-open dice con su código de salida si encontró con qué abrirlo (sin navegador sale enseguida
  // con error). Con algunos escritorios se queda mientras el programa está abierto: pasado un
  // momento sin acabar, se abrió.
  const pid_t pid = Arrancar("xdg-open", {rutaODireccion});
  if (pid == 0) return false;
  const auto limite = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < limite) {
    int estado = 0;
    const pid_t r = waitpid(pid, &estado, WNOHANG);
    if (r == pid) return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    if (r < 0) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  RecogerEnSegundoPlano(pid);
  return true;
}

}  // namespace ui
