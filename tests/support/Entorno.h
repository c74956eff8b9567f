// Ayudas comunes de las pruebas: instalación temporal del anfitrión, reloj falso y puerto de
// interfaz con guion que da la prueba por fallida ante una petición inesperada.
#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>

#include "ui/ScriptedUi.h"
#include "vb/Reloj.h"

namespace prueba {

// Carpeta temporal que se borra al destruirse.
class CarpetaTemporal {
public:
  CarpetaTemporal();
  ~CarpetaTemporal();
  CarpetaTemporal(const CarpetaTemporal&) = delete;
  CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
  const std::string& Ruta() const { return ruta_; }
  std::string Unir(const std::string& relativa) const;

private:
  std::string ruta_;
};

// Base de pruebas: instalación temporal (VELMORIX_HOME), reloj falso y ScriptedUi instalados;
// al acabar se vuelve a lo de siempre y se comprueba que no quedaron respuestas sin usar.
class PruebaConEntorno : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  CarpetaTemporal& Home() { return *home_; }
  std::unique_ptr<CarpetaTemporal> home_;
  std::shared_ptr<vb::RelojFalso> reloj;
  std::shared_ptr<ui::ScriptedUi> ui;
};

// ScriptedUi que marca la prueba como fallida ante una petición inesperada.
std::shared_ptr<ui::ScriptedUi> NuevaScriptedUi();

std::string LeerFichero(const std::string& ruta);
void EscribirFichero(const std::string& ruta, const std::string& contenido);

}  // namespace prueba
