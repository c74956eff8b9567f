// Base de las pruebas de los servicios comunes: el entorno de pruebas y el estado del programa
// limpio al empezar y al acabar.
#pragma once
#include <filesystem>
#include <string>

#include "common/Programa.h"
#include "hostutilities/HostUtilities.h"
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
  // Empresa abierta con la carpeta de datos de la instalación (creada), su número y su NIF.
  static void AbrirEmpresa(const std::string& numero = "01", const std::string& nif = "B12345678") {
    Programa& p = ElPrograma();
    p.CarpetaDatos = UtilidadesHost().DataFolder();
    p.NumeroEmpresa = numero;
    p.NifEmpresa = nif;
    std::filesystem::create_directories(p.CarpetaDatos);
  }
};

}  // namespace prueba
