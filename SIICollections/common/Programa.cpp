// El único estado de programa.
#include "common/Programa.h"

#include <memory>
#include <vector>

namespace {

// Al salir del proceso, las colecciones de registros (un mes de un libro grande son decenas de
// miles de registros con sus textos) no se liberan registro a registro: el sistema recupera la
// memoria entera. Sólo son datos (ningún registro guarda una tabla ni un fichero abierto), así que
// no liberarlos no deja nada por cerrar. Quedan alcanzables desde aquí, y el detector de fugas no
// las cuenta.
class ColeccionesAlSalir {
public:
  explicit ColeccionesAlSalir(Programa& p) : p_(p) {}
  ~ColeccionesAlSalir() {
    static auto* conservadas = new std::vector<std::shared_ptr<vb::Collection>>;
    for (auto* c : {&p_.ColeccionLibroIVA, &p_.ColeccionEmitidas, &p_.ColeccionRecibidas, &p_.ColeccionIVA01,
                    &p_.ColeccionVXSII, &p_.ColeccionCobrosMetalico})
      if (*c) conservadas->push_back(std::move(*c));
  }
  ColeccionesAlSalir(const ColeccionesAlSalir&) = delete;
  ColeccionesAlSalir& operator=(const ColeccionesAlSalir&) = delete;

private:
  Programa& p_;
};

}  // namespace

Programa& ElPrograma() {
  static Programa p;
  // Construido después, se destruye antes que el programa: le quita las colecciones al salir.
  static ColeccionesAlSalir salida(p);
  return p;
}

void ReiniciarPrograma() { ElPrograma() = Programa{}; }
