// Bloqueo numérico leído de los indicadores del teclado, no de la última tecla.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Entorno.h"
#include "ui/Teclado.h"

namespace {

TEST(Teclado, BloqueoNumericoDeLosIndicadores) {
  struct Caso {
    std::vector<std::pair<std::string, std::string>> indicadores;  // nombre, brillo
    std::optional<bool> esperado;
  } casos[] = {
      {{}, std::nullopt},                                                        // sin teclado
      {{{"input3::capslock", "1"}}, std::nullopt},                               // ningún numlock
      {{{"input3::numlock", "1"}, {"input3::capslock", "0"}}, true},
      {{{"input3::numlock", "0"}, {"input3::capslock", "1"}}, false},
      {{{"input3::numlock", "0"}, {"input7::numlock", "1"}}, true},              // dos teclados
      {{{"input3::numlock", "basura"}}, std::nullopt},                           // no se puede leer
  };
  for (const Caso& c : casos) {
    prueba::CarpetaTemporal dir;
    for (const auto& [nombre, brillo] : c.indicadores) {
      std::filesystem::create_directories(dir.Unir(nombre));
      prueba::EscribirFichero(dir.Unir(nombre + "/brightness"), brillo + "\n");
    }
    EXPECT_EQ(ui::EstadoBloqueoNumerico(dir.Ruta()), c.esperado) << c.indicadores.size();
  }
  EXPECT_EQ(ui::EstadoBloqueoNumerico("/no/existe"), std::nullopt);
}

}  // namespace
