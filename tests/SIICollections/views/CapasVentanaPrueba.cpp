// Las pruebas de las vistas abren la ventana principal como el programa: con las capas de encima
// (órdenes y carga de la rejilla) instaladas antes de la primera ventana.
#include <gtest/gtest.h>

#include "commands/CapasVentana.h"

namespace {

class CapasVentana : public ::testing::Environment {
public:
  void SetUp() override { ventana::InstalarCapasVentana(); }
};

[[maybe_unused]] const ::testing::Environment* const kCapas = ::testing::AddGlobalTestEnvironment(new CapasVentana);

}  // namespace
