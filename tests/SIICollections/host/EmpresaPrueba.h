// Instalación pequeña para las pruebas de la empresa del anfitrión: carpeta de datos con un
// fichero de empresa, la plantilla de ajustes, los datos globales y los ajustes que localizan la
// empresa; el programa limpio al empezar y al acabar.
#pragma once
#include <filesystem>
#include <string>

#include "SIICollections/common/PruebaPrograma.h"
#include "common/FicheroEmpresa.h"
#include "host/InstanciaUnica.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"

namespace prueba {

class PruebaEmpresa : public PruebaConPrograma {
protected:
  void SetUp() override {
    PruebaConPrograma::SetUp();
    datos_ = UtilidadesHost().DataFolder();
    std::filesystem::create_directories(datos_);
    hosttable::HostTable::Crear(datos_ + "SIICG99.VXD", hosttable::TipoTabla::Siicg);
    CrearDatosGlobales();
    UtilidadesHost().SaveSetting("TIPOS340", "1", "", "VMMF");  // sin la pregunta de las claves de operación
    UtilidadesHost().SaveSetting("datos_dir", datos_, "", "");
  }
  void TearDown() override {
    SoltarInstanciaUnica();
    PruebaConPrograma::TearDown();
  }
  // Escribe el fichero de empresa en la carpeta de datos y lo deja como empresa activa.
  std::string Activa(const FicheroEmpresa& f, const std::string& nombre = "EMPRESA05.VXT") {
    const std::string ruta = datos_ + nombre;
    f.Escribir(ruta);
    UtilidadesHost().SaveSetting("Active", ruta, "", "");
    return ruta;
  }
  static FicheroEmpresa Basica() {
    FicheroEmpresa f;
    f.Numero("05").Ejercicio(2026).Nif("B12345674").CodigoPostal("28013").Entrada("NombreFiscal", "Demo SL");
    return f;
  }
  std::string datos_;
};

}  // namespace prueba
