// Cada mensaje de bienes de inversión, inmuebles adicionales, operaciones intracomunitarias,
// criterio de caja y operaciones anuales, con registros representativos, en IVA, IVA foral e IGIC,
// validado con los esquemas de su agencia; los libros que la Agencia Tributaria Canaria no tiene
// no escriben mensaje en IGIC.
#include <gtest/gtest.h>

#include <filesystem>

#include "LibrosRepresentativos.h"
#include "support/Errores.h"
#include "support/EsquemasMensaje.h"

namespace {

namespace fs = std::filesystem;

class EsquemasOtrosLibros : public prueba::PruebaOtrosLibros {};

TEST_F(EsquemasOtrosLibros, CadaLibroEnCadaRegimenCumpleElEsquemaDeSuAgencia) {
  fs::create_directories(carpetaSii + "03");  // la carpeta del periodo de las intracomunitarias
  for (const auto& libro : prueba::LibrosRepresentativos()) {
    for (int regimen : {1, 2, 3}) {
      SCOPED_TRACE(std::string(libro.nombre) + " en el régimen " + std::to_string(regimen));
      auto b = libro.crear();
      if (regimen == 2 && !libro.enIgic) {
        EXPECT_EQ(prueba::NumeroError([&] { Escribir(*b, regimen); }), vb::errLlamadaNoValida);
        continue;
      }
      const std::string mensaje = prueba::LeerFichero(Escribir(*b, regimen));
      EXPECT_EQ(prueba::ErroresEsquema(mensaje, regimen != 2), std::vector<std::string>{});
      reloj->Avanzar(1000);
    }
  }
}

}  // namespace
