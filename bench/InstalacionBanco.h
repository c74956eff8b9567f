// Lo que comparten los bancos de lectura: la instalación de demostración de 1.000.000 de líneas,
// creada la primera vez en $VXSII_BENCH_DIR/lectura y reutilizada, y el pico de memoria del proceso.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Banco.h"
#include "InstalacionDemo.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/AperturaEmpresa.h"
#include "host/Instalacion.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Reloj.h"

namespace banco {

constexpr long kLineas = 1000000;
constexpr int kAnio = 2026;

inline std::string Carpeta() { return (RaizDatos() / "lectura").string(); }

// Crea la instalación si falta y la deja como la del proceso, con el estado del programa limpio.
inline void UsarInstalacion() {
  const std::string home = Carpeta();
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

// La instalación abierta con la apertura real, con un reloj a fin de año (ninguna factura del
// año es futura) que no duerme de verdad y sin cajas durante la apertura.
inline void AbrirEmpresaBanco(ConfiguracionTipos& tipos) {
  UsarInstalacion();
  vb::EstablecerReloj(std::make_shared<vb::RelojFalso>(vb::Fecha::Desde(kAnio, 12, 31, 12, 0, 0)));
  ElPrograma().ModoAutomatico = true;
  if (LecturaInicialVelmorix(tipos) != ResultadoApertura::Abierta) std::abort();
}

}  // namespace banco
