// Lo que comparten los bancos de lectura: la instalación de demostración de 1.000.000 de líneas,
// creada la primera vez en $VXSII_BENCH_DIR/lectura y reutilizada, y el pico de memoria del proceso.
#pragma once

#include <filesystem>
#include <string>

#include "Banco.h"
#include "InstalacionDemo.h"
#include "common/Programa.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"

namespace banco {

constexpr long kLineas = 1000000;
constexpr int kAnio = 2026;

inline std::string Carpeta(const std::string& nombre = "lectura") { return (RaizDatos() / nombre).string(); }

// Crea la instalación si falta y la deja como la del proceso, con el estado del programa limpio.
// Cada banco puede guardar la suya con otro nombre (una instalación de una versión anterior de la
// demostración no se rehace sola).
inline void UsarInstalacion(const std::string& nombre = "lectura") {
  const std::string home = Carpeta(nombre);
  if (!std::filesystem::exists(home + "/settings.db")) {
    demo::OpcionesDemo o;
    o.home = home;
    o.lineas = kLineas;
    o.anio = kAnio;
    o.forzar = true;
    demo::CrearInstalacion(o);
  }
  instalacion::Establecer(home);
  ReiniciarUtilidadesHost();
  ReiniciarPrograma();
}

}  // namespace banco
