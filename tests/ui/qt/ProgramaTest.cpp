// El programa mismo: sin pantalla dice por qué no abre su ventana; "AUTOMATICO" no la necesita.
#include <gtest/gtest.h>

#include "SIICollections/common/PruebaPrograma.h"
#include "support/Pdf.h"

namespace prueba {
namespace {

class Programa : public PruebaConEntorno {};

std::vector<std::string> SinPantalla(std::vector<std::string> argumentos) {
  std::vector<std::string> v = {"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                                "sh", "-c", "exec \"$0\" \"$@\" 2>&1", VXSII_BINARY_DIR "/VelmorixSII"};
  v.insert(v.end(), argumentos.begin(), argumentos.end());
  return v;
}

TEST_F(Programa, SinPantallaDicePorQueYDesatendidoNoLaNecesita) {
  int codigo = -1;
  const std::string salida = Ejecutar(SinPantalla({}), &codigo);
  EXPECT_EQ(codigo, 0);
  EXPECT_NE(salida.find("no hay pantalla"), std::string::npos) << salida;
  // Desatendido en una instalación vacía: no hay empresa que abrir ni, por tanto, registro de la
  // ejecución; lo dice en la salida de error y termina con el código de "sin empresa".
  const std::string desatendido = Ejecutar(SinPantalla({"automatico"}), &codigo);
  EXPECT_EQ(codigo, 2) << desatendido;
  EXPECT_EQ(desatendido.find("no hay pantalla"), std::string::npos) << desatendido;
  EXPECT_NE(desatendido.find("no se pudo abrir la empresa"), std::string::npos) << desatendido;
}

}  // namespace
}  // namespace prueba
