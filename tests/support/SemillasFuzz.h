// Semillas del fuzzer de los lectores de respuestas: con VXSII_SEMILLAS_FUZZ, las pruebas del
// simulador guardan en esa carpeta las respuestas reales que escribe.
#pragma once
#include <cstdlib>
#include <fstream>
#include <string>

namespace prueba {

inline void GuardarSemilla(const std::string& nombre, const std::string& cuerpo) {
  const char* carpeta = std::getenv("VXSII_SEMILLAS_FUZZ");
  if (!carpeta) return;
  std::ofstream(std::string(carpeta) + "/" + nombre, std::ios::binary) << cuerpo;
}

}  // namespace prueba
