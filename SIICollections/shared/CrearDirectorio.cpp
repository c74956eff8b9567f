// Creación recursiva de carpetas, de arriba abajo.
#include "shared/CrearDirectorio.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "files/FicheroAtomico.h"
#include "files/Rutas.h"

void CrearDirectorio(const std::string& rutaOriginal) {
  // 1. Quita una barra final.
  std::string ruta = rutas::Normalizar(rutaOriginal);
  if (!ruta.empty() && ruta.back() == '/') ruta.pop_back();
  if (ruta.empty()) return;
  // 2. Si ya hay una carpeta o un fichero con ese nombre, no se hace nada.
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(ruta, ec))) return;
  // 3. Primero la carpeta de arriba, luego ésta; los fallos se pasan por alto (4).
  size_t p = ruta.rfind('/');
  if (p != std::string::npos && p > 0) CrearDirectorio(ruta.substr(0, p + 1));
  // Sólo del usuario (sea cual sea la máscara de quien arranca el programa), y su entrada en la
  // carpeta de arriba llevada al disco: lo que se escriba dentro no se queda sin carpeta tras un
  // corte. Como los demás fallos de esta rutina, uno de la sincronización no se informa aquí: quien
  // escribe después dentro sincroniza esta carpeta y comprueba ese resultado.
  if (::mkdir(ruta.c_str(), 0700) == 0) rutas::SincronizarCarpeta(p != std::string::npos && p > 0 ? ruta.substr(0, p + 1) : ".");
}
