// Lo que comparten los bancos de lectura: la instalación de demostración de 1.000.000 de líneas,
// creada la primera vez en $VXSII_BENCH_DIR/lectura y reutilizada, y el pico de memoria del proceso.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "Banco.h"
#include "InstalacionDemo.h"
#include "common/ConfiguracionTipos.h"
#include "common/Programa.h"
#include "host/AperturaEmpresa.h"
#include "host/Instalacion.h"
#include "host/LibroIva.h"
#include "hosttable/HostTable.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Reloj.h"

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

// La instalación abierta con la apertura real, con un reloj a fin de año (ninguna factura del
// año es futura) que no duerme de verdad y sin cajas durante la apertura.
inline void AbrirEmpresaBanco(ConfiguracionTipos& tipos) {
  UsarInstalacion();
  vb::EstablecerReloj(std::make_shared<vb::RelojFalso>(vb::Fecha::Desde(kAnio, 12, 31, 12, 0, 0)));
  ElPrograma().ModoAutomatico = true;
  if (LecturaInicialVelmorix(tipos) != ResultadoApertura::Abierta) std::abort();
}

// Deja sin ID SII las líneas de mayo con una de las letras dadas, o todas las del libro, en una sola
// transacción: esas facturas como antes de su primera lectura.
inline void QuitarIds(std::initializer_list<const char*> letras, bool todoElLibro = false) {
  using hosttable::Filtro;
  hosttable::HostTable t;
  if (!t.Open(libroiva::Ruta(ElPrograma().CarpetaDatos, ElPrograma().NumeroEmpresa))) std::abort();
  Filtro deLetras = Filtro::Campo(libroiva::kLetra).Igual(*letras.begin());
  for (auto it = letras.begin() + 1; it != letras.end(); ++it) deLetras = deLetras.O(Filtro::Campo(libroiva::kLetra).Igual(*it));
  if (todoElLibro)
    t.SetFilter(Filtro::Campo(libroiva::kIdSii).Distinto(""));
  else
    t.SetFilter(Filtro::Campo("FECHA CONTABLE")
                    .MayorOIgual("01/05/26")
                    .Y(Filtro::Campo("FECHA CONTABLE").MenorOIgual("31/05/26"))
                    .Y(Filtro::Campo(libroiva::kIdSii).Distinto(""))
                    .Y(deLetras));
  hosttable::HostTable::Lote lote(t);
  for (t.MoveFirst(); !t.Eof(); t.MoveNext()) {
    t.Edit();
    t.SetField(libroiva::kIdSii, 0, "");
    t.Update();
  }
  lote.Confirmar();
}

}  // namespace banco
