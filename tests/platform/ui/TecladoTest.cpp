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

// Bajo un servidor gráfico manda su indicador (una pantalla remota no tiene LED que leer, o el LED
// del equipo no es el del servidor); si el servidor no lo dice, el LED.
TEST(Teclado, ElIndicadorDelServidorMandaYElLedEsElRespaldo) {
  prueba::CarpetaTemporal leds;
  std::filesystem::create_directories(leds.Unir("input3::numlock"));
  prueba::EscribirFichero(leds.Unir("input3::numlock/brightness"), "0\n");
  struct Caso {
    const char* que;
    ui::LectorBloqueo servidor;
    std::string carpeta;
    std::optional<bool> esperado;
  } casos[] = {
      {"servidor puesto, sin LED", [] { return std::optional<bool>(true); }, "/no/existe", true},
      {"servidor puesto, LED apagado", [] { return std::optional<bool>(true); }, leds.Ruta(), true},
      {"servidor quitado, LED apagado", [] { return std::optional<bool>(false); }, leds.Ruta(), false},
      {"sin servidor: el LED", [] { return std::optional<bool>(); }, leds.Ruta(), false},
      {"sin lector: el LED", nullptr, leds.Ruta(), false},
      {"nada que leer", [] { return std::optional<bool>(); }, "/no/existe", std::nullopt},
  };
  for (const Caso& c : casos) EXPECT_EQ(ui::BloqueoNumerico(c.servidor, c.carpeta), c.esperado) << c.que;
}
