// Comprobación de PDF con poppler.
#include "support/Pdf.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

extern char** environ;

namespace prueba {

// Spawns the program through a PATH lookup with its standard output sent into a pipe, reads that
// pipe to end of file and only then waits for the child. The exit code is -1 when the spawn fails
// or the child did not exit normally.
std::string Ejecutar(const std::vector<std::string>& argumentos, int* codigo) {
  int tubo[2];
  if (pipe(tubo) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t acciones;
  posix_spawn_file_actions_init(&acciones);
  posix_spawn_file_actions_adddup2(&acciones, tubo[1], 1);
  posix_spawn_file_actions_addclose(&acciones, tubo[0]);
  std::vector<char*> argv;
  for (auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int r = posix_spawnp(&pid, argv[0], &acciones, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&acciones);
  // The parent closes its copy of the write end so that `read` sees end of file once the child
  // exits; while that copy stays open, the loop below would block forever.
  close(tubo[1]);
  std::string salida;
  if (r == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(tubo[0], buf, sizeof buf)) > 0) salida.append(buf, static_cast<size_t>(n));
  }
  close(tubo[0]);
  int estado = 0;
  // Reaping happens after all output is read, so a child that fills the pipe is never left blocked
  // on a write while we wait for it.
  if (r == 0) waitpid(pid, &estado, 0);
  if (codigo) *codigo = r != 0 ? -1 : (WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
  return salida;
}

std::string TextoDePdf(const std::string& ruta) { return Ejecutar({"pdftotext", "-layout", "-enc", "UTF-8", ruta, "-"}); }

static std::string CampoPdfinfo(const std::string& ruta, const std::string& campo) {
  std::string info = Ejecutar({"pdfinfo", ruta});
  std::smatch m;
  // Takes the rest of the line after the field name and its whitespace, so a line `Pages:   3`
  // gives "3". An absent field gives an empty string.
  if (std::regex_search(info, m, std::regex(campo + ":\\s+([^\\n]*)"))) return m[1];
  return {};
}

int PaginasDePdf(const std::string& ruta) {
  std::string p = CampoPdfinfo(ruta, "Pages");
  // `stoi` throws if the field's value does not start with a number.
  return p.empty() ? -1 : std::stoi(p);
}

std::string TamanoPaginaPdf(const std::string& ruta) {
  std::string t = CampoPdfinfo(ruta, "Page size");
  // Cuts a value such as "595.276 x 841.89 pts (A4)" down to "595.276 x 841.89". Without " pts",
  // the value is returned unchanged.
  auto pts = t.find(" pts");
  return pts == std::string::npos ? t : t.substr(0, pts);
}

}  // namespace prueba
