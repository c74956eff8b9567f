// Base de las pruebas de los servicios comunes: el entorno de pruebas y el estado del programa
// limpio al empezar y al acabar.
#pragma once
#include <filesystem>
#include <string>
#include <utility>

#include "common/Programa.h"
#include "common/RegistroLibreria.h"
#include "hosttable/HostTable.h"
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
  // La librería registrada, para los mensajes (CLSII en la carpeta sii/ de la instalación).
  void RegistrarLibreria() {
    namespace fs = std::filesystem;
    const std::string libreria = FicheroLibreria("VxSIIGCol");
    fs::create_directories(fs::path(libreria).parent_path());
    fs::create_symlink(fs::path(VXSII_BINARY_DIR) / "libVxSIIGCol.so", libreria);
    RegistrarDLL("VxSIIGCol");
    UtilidadesHost().SaveSetting("CLSII", Home().Unir("sii/"), "", "SII");
  }
  // Carpeta de datos globales de la instalación con las cuatro tablas vacías; la deja en el
  // ajuste "GLOBAL_DIR" y la devuelve (con barra final).
  std::string CrearDatosGlobales() {
    const std::string carpeta = Home().Unir("global/");
    std::filesystem::create_directories(carpeta);
    using hosttable::TipoTabla;
    for (auto [nombre, tipo] : {std::pair{"DATGL00.vxd", TipoTabla::Datgl00}, std::pair{"DatCg00.vxd", TipoTabla::DatCg00},
                                std::pair{"Model00.vxd", TipoTabla::Model00}, std::pair{"Inmue00.vxd", TipoTabla::Inmue00}})
      hosttable::HostTable::Crear(carpeta + nombre, tipo);
    UtilidadesHost().SaveSetting("GLOBAL_DIR", carpeta, "", "");
    return carpeta;
  }
};

}  // namespace prueba
