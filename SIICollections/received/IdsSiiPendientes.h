// ID SII nuevos de una lectura de recibidas, que se escriben en el libro todos juntos al acabar, y
// la selección de las líneas de una factura que reciben el ID (la misma al escribirlo en el acto).
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "hosttable/Filtro.h"

namespace hosttable {
class HostTable;
}

namespace recibidas {

// Las líneas de la factura de la línea dada que reciben su ID SII nuevo: las que el lector tomó
// para la fila (cuenta, asiento, número y NIF, tenga cada una el número extendido que tenga) y aún
// no tienen ID, o llevan el "compartido" que la factura deja (vacío: sólo las que no tienen).
hosttable::Filtro LineasSinIdSii(hosttable::HostTable& linea, const std::string& compartido = {});
// Clave de la factura de la línea (cuenta, NIF, asiento y número, recortados y plegados): dos
// líneas de una factura dan la misma, dos facturas distintas nunca.
std::string ClaveFacturaLinea(hosttable::HostTable& linea);
// Escribe el ID en las líneas de la selección, cada una con su Update, por el manejador dado.
void EscribirIdEnLineas(hosttable::HostTable& libro2, const hosttable::Filtro& lineas, const std::string& id);

// ID SII nuevos de una lectura, escritos en el libro todos juntos al acabar el recorrido: una
// confirmación por factura, cada una con su volcado a disco, eran minutos en un mes grande. Una
// lectura cortada no deja nada escrito ni ninguna línea a medias: los ID sólo cuentan cuando un
// registro de estado los enlaza, y eso llega con el envío, tras la lectura.
class IdsSiiPendientes {
public:
  // ID ya dado en esta lectura a la factura de la línea, si la línea es de las que lo recibirán
  // (no tiene ID y casa con la factura): lo que la línea leería si se hubiera escrito ya.
  std::string IdDe(hosttable::HostTable& linea) const;
  // Nuevo ID de la factura de la línea, que lleva la fila dada de la rejilla; "compartido" es el
  // que sus líneas llevaban y ya era de otra factura (vacío si no tenían).
  void Anotar(hosttable::HostTable& linea, const std::string& id, int32_t fila, const std::string& compartido = {});
  // Escribe todos los ID en una transacción por el manejador dado; si falla, no queda ninguno
  // escrito y se lanza el error (los pendientes siguen ahí para quien tenga que quitar sus filas).
  void Escribir(hosttable::HostTable& libro2);
  bool Vacio() const { return facturas_.empty(); }
  void Olvidar();

  struct Factura {
    std::string cuenta, nif, asiento, numero, id;  // recortados, como se seleccionan
    std::string compartido;                        // ID que sus líneas dejan, o vacío
    int32_t fila = 0;                                         // fila de la rejilla
  };
  const std::vector<Factura>& Facturas() const { return facturas_; }

private:
  std::vector<Factura> facturas_;
  std::unordered_map<std::string, size_t> porClave_;  // clave plegada -> posición en facturas_
};

}  // namespace recibidas
