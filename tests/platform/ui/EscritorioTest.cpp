// Apertura con el escritorio: lo que dice xdg-open cuenta (sin navegador sale con error y la
// apertura es un fallo); si se queda abierto con el programa, se abrió.
#include "ui/Escritorio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/Entorno.h"

namespace {

TEST(Escritorio, ElCodigoDeXdgOpenDiceSiSeAbrio) {
  prueba::CarpetaTemporal dir;
  const std::string antes = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.Ruta() + ":" + antes).c_str(), 1);
  struct Caso {
    const char* guion;
    bool abierto;
  } casos[] = {
      {"exit 3", false},  // ninguna herramienta con que abrirlo (sin navegador)
      {"exit 4", false},  // la acción falló
      {"exit 0", true},
      {"exec >/dev/null 2>&1; sleep 3", true},  // se queda con el navegador abierto
  };
  for (const Caso& c : casos) {
    prueba::EscribirFichero(dir.Unir("xdg-open"), std::string("#!/bin/sh\n") + c.guion + "\n");
    std::filesystem::permissions(dir.Unir("xdg-open"), std::filesystem::perms::owner_all);
    EXPECT_EQ(ui::AbrirConEscritorio("https://www.example.org"), c.abierto) << c.guion;
  }
  EXPECT_FALSE(ui::AbrirConEscritorio(""));
  setenv("PATH", antes.c_str(), 1);
}

}  // namespace
