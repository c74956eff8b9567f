// Mensaje de N facturas emitidas o recibidas como proceso entero, para medirlo desde fuera al lado
// del de referencia (tiempo y pico de memoria de todo el proceso, carga de librerías incluida):
//   bench_mensaje_proceso emitidas|recibidas N CARPETA
// Crea los N registros como los llena el programa (todas las colecciones de desglose puestas) y
// escribe el mensaje con ToXML en CARPETA; imprime la ruta y los bytes.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../RegistrosBanco.h"
#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/transport/Endpoints.h"
#include "vb/VbError.h"

using namespace VxSIIGCol;
using banco::Emitidas;
using banco::Recibidas;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "uso: %s emitidas|recibidas N CARPETA\n", argv[0]);
    return 2;
  }
  const std::string libro = argv[1];
  const int n = std::atoi(argv[2]);
  const std::string carpeta = std::string(argv[3]) + "/";
  try {
    std::filesystem::create_directories(carpeta);
    Estado().VersionEsquema = "1.1";
    Estado().FicheroVersion = FicheroVersionSii(1);
    Estado().RutaSii = carpeta;
    std::string ruta;
    if (libro == "emitidas") {
      SiiEmitidas l;
      Emitidas(l, n);
      ruta = l.ToXML("", false, 1).ComoTexto();
    } else if (libro == "recibidas") {
      SiiRecibidas l;
      Recibidas(l, n);
      ruta = l.ToXML("", false, 1).ComoTexto();
    } else {
      std::fprintf(stderr, "libro desconocido: %s\n", libro.c_str());
      return 2;
    }
    const auto bytes = std::filesystem::file_size(ruta);
    std::printf("%s %ju\n", ruta.c_str(), static_cast<uintmax_t>(bytes));
    // Cada ejecución deja la carpeta como estaba: otra en el mismo segundo no choca con el nombre.
    std::filesystem::remove(ruta);
  } catch (const vb::VbError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.Numero(), e.Descripcion().c_str());
    return 1;
  }
  return 0;
}
