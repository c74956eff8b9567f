// ID SII de una lectura de recibidas que se escriben en el libro todos juntos al acabar: por
// factura, el ID y las líneas (por su número de registro) que aún no lo llevan.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/IdentidadFactura.h"

namespace hosttable {
class HostTable;
}

namespace recibidas {

// ID SII de una lectura, escritos en el libro todos juntos al acabar el recorrido: una
// confirmación por factura, cada una con su volcado a disco, eran minutos en un mes grande; y una
// selección por factura, con el número o el ID en blanco de medio libro, crecía con el cuadrado
// del libro. Una lectura cortada no deja nada escrito ni ninguna factura a medias: los ID sólo
// cuentan cuando un registro de estado los enlaza, y eso llega con el envío, tras la lectura.
class IdsSiiPendientes {
public:
  // ID que esta lectura da a la factura de esa clave (libroiva::ClaveFactura), o vacío.
  std::string IdDe(const std::string& clave) const;
  // El ID de la factura, que lleva la fila dada de la rejilla, y sus líneas que no lo llevan aún.
  void Anotar(const libroiva::IdentidadFactura& factura, const std::string& id, int32_t fila,
              std::vector<int64_t> registros);
  // Escribe todos los ID en una transacción por el manejador dado; si falla, no queda ninguno
  // escrito y se lanza el error (los pendientes siguen ahí para quien tenga que quitar sus filas).
  void Escribir(hosttable::HostTable& libro2);
  bool Vacio() const { return facturas_.empty(); }
  void Olvidar();

  struct Factura {
    libroiva::IdentidadFactura identidad;
    std::string id;
    int32_t fila = 0;                // fila de la rejilla
    std::vector<int64_t> registros;  // líneas que reciben el ID
  };
  const std::vector<Factura>& Facturas() const { return facturas_; }

private:
  std::vector<Factura> facturas_;
  std::unordered_map<std::string, size_t> porClave_;  // clave de la factura -> posición en facturas_
};

}  // namespace recibidas
