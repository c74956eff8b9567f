// Base de las pruebas de los servicios comunes: el entorno de pruebas y el estado del programa
// limpio al empezar y al acabar.
#pragma once
#include "common/Programa.h"
#include "support/Entorno.h"

namespace prueba {

class PruebaConPrograma : public PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    ReiniciarPrograma();
  }
  void TearDown() override {
    ReiniciarPrograma();
    PruebaConEntorno::TearDown();
  }
};

}  // namespace prueba
