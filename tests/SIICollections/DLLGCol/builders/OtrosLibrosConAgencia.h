// Las pruebas de los otros libros contra el simulador de la agencia (HTTPS en 127.0.0.1,
// certificado de cliente de la PKI de pruebas): una agencia para toda la serie, el reloj en el
// instante de su PKI y la tabla de direcciones del régimen apuntando a ella.
#pragma once
#include <ctime>
#include <filesystem>
#include <string>

#include "DLLGCol/EstadoLibreria.h"
#include "OtrosLibrosPrueba.h"
#include "support/AgenciaPrueba.h"
#include "support/LibreriaConAgencia.h"
#include "vb/Texto.h"

namespace prueba {

class PruebaOtrosLibrosConAgencia : public PruebaOtrosLibros {
protected:
  static constexpr const char* kContrasenaAgencia = "p12-de-los-otros-libros-4Rt";

  static void SetUpTestSuite() {
    ahora_ = std::time(nullptr);
    agencia_ = new AgenciaEnMarcha(kContrasenaAgencia, ahora_);
  }
  static void TearDownTestSuite() {
    delete agencia_;
    agencia_ = nullptr;
  }
  void SetUp() override {
    PruebaOtrosLibros::SetUp();
    // El reloj en el instante de la PKI: el certificado de cliente vale ahora.
    reloj->Poner(vb::FechaLocal(ahora_));
    ConectarLibreriaConAgencia(*agencia_, Home(), kContrasenaAgencia);
    std::filesystem::create_directories(carpetaSii + "03");  // la carpeta del periodo de las intracomunitarias
  }

  // La tabla de direcciones del régimen apuntando al simulador, como la carga el programa.
  static void Direcciones(int regimen) {
    auto urls = vb::Split(agencia::TextoFicheroEndpoints(regimen, agencia_->simulador.UrlBase()), "|");
    for (size_t i = 0; i < VxSIIGCol::Estado().Urls.size(); ++i) VxSIIGCol::Estado().Urls[i] = urls.at(i);
  }

  inline static AgenciaEnMarcha* agencia_ = nullptr;
  inline static std::time_t ahora_ = 0;
};

}  // namespace prueba
