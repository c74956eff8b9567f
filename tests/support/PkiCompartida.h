// PKI de pruebas para el simulador de una prueba, sin generar cada vez las claves que no cambian.
#pragma once
#include <ctime>
#include <string>

#include "PkiPruebas.h"

namespace prueba {

// Como CrearPkiPruebas en `carpeta` (una PKI completa, con los certificados de fecha hechos en
// `ahora`), pero la CA, el servidor y el cliente válido salen de una PKI guardada en la carpeta de
// compilación para esa contraseña y ese día: generar sus claves RSA era buena parte del tiempo de
// cada prueba contra el simulador. Lo que ya no vale en `ahora` se rehace como siempre.
pkipruebas::PkiPruebas PkiCompartida(const std::string& carpeta, const pkipruebas::OpcionesPki& opciones);

}  // namespace prueba
