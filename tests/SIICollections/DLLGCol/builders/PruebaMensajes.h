// Marco de las pruebas de los constructores de mensajes: instalación temporal, estado de la
// librería con la versión del esquema y la carpeta de trabajo, reloj fijo (5/3/2026 14:07:09), un
// declarante, y la comparación con los ficheros de referencia de golden/ (VXSII_ACTUALIZAR_GOLDEN=1
// los reescribe).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "DLLGCol/EstadoLibreria.h"
#include "DLLGCol/builders/ConstructorMensaje.h"
#include "support/Entorno.h"
#include "support/EsquemasMensaje.h"
#include "support/XPathMensaje.h"

namespace prueba {

inline const std::string kBomUtf8 = "\xEF\xBB\xBF";

// Compara un mensaje con su fichero de referencia, byte a byte.
inline void CompararConReferencia(const std::string& nombre, const std::string& texto) {
  const std::string ruta = std::string(VXSII_SOURCE_DIR) + "/tests/SIICollections/DLLGCol/builders/golden/" + nombre;
  if (const char* a = std::getenv("VXSII_ACTUALIZAR_GOLDEN"); a && std::string(a) == "1") {
    std::filesystem::create_directories(std::filesystem::path(ruta).parent_path());
    EscribirFichero(ruta, texto);
  }
  ASSERT_TRUE(std::filesystem::exists(ruta)) << ruta;
  EXPECT_EQ(texto, LeerFichero(ruta)) << nombre;
}

class PruebaMensajes : public PruebaConEntorno {
protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    VxSIIGCol::ReiniciarEstado();
    VxSIIGCol::Estado().RutaSii = Home().Unir("SII") + "/";
    std::filesystem::create_directories(VxSIIGCol::Estado().RutaSii);
    reloj->Poner(vb::Fecha::Desde(2026, 3, 5, 14, 7, 9));
  }
  void TearDown() override {
    PruebaConEntorno::TearDown();
    VxSIIGCol::ReiniciarEstado();
  }
  // La versión del esquema de cada agencia (la que carga el programa para el régimen).
  static void Version(bool iva) { VxSIIGCol::Estado().VersionEsquema = iva ? "1.1" : "1.0"; }
  static void Declarante(VxSIIGCol::SiiCabecera& e) {
    e.SiiNombreRazon = "EMPRESA DE PRUEBAS SL";
    e.SiiNIF = "B12345674";
    e.SiiTipoComunicacion = VxSIIGCol::TComunicacion::A0_Alta_de_facturas_registro;
  }
  // Un mensaje válido para su esquema: si no, los errores en el fallo.
  static void Valido(const std::string& mensaje, bool iva) {
    const auto errores = ErroresEsquema(mensaje, iva);
    EXPECT_TRUE(errores.empty()) << (errores.empty() ? "" : errores.front()) << "\n" << mensaje;
  }
};

}  // namespace prueba
