// Una factura del libro de IVA/IGIC: qué líneas son la misma factura, cómo se seleccionan y cómo
// se reúnen en un recorrido. Lo usan todos los lectores, la escritura del ID SII, las selecciones
// de importes y desgloses, los almacenes de respuestas y la conciliación.
//
// Contrato:
// - Una factura es la de seis campos tal como los escribe el anfitrión: cuenta (1, "CLIENTE/
//   PROVEEDOR"), NIF (3, "N.I.F."), asiento (8, "ASIENTO (DOC) CONTABLE"), serie (24, "SERIE
//   FACTURAS"), número (5, "FACTURA No.") y número extendido (36, "FACTURA EXTEND"). Dos líneas son
//   de la misma factura si y sólo si los seis coinciden recortados y en mayúsculas, como compara
//   la selección del libro.
// - Un campo en blanco es un valor, nunca un comodín: sólo casa con líneas que lo tienen en
//   blanco. Dos facturas de un proveedor en un asiento con el número sólo en el extendido son dos
//   facturas; "A 10" y "B 10" de un asiento también.
// - Clave() es igual para dos identidades si y sólo si Lineas() selecciona las líneas de ambas.
// - Las selecciones de una factura (Lineas, LineasSinId, LineasConId) son para consultas sueltas;
//   un lector que recorre un periodo reúne las líneas de cada factura en el mismo recorrido
//   (LineasPorFactura) y vuelve a ellas por su número de registro, sin una consulta por factura.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hosttable/Filtro.h"

namespace hosttable {
class HostTable;
}

namespace libroiva {

struct IdentidadFactura {
  // Recortados, tal como se leen (la clave los compara además en mayúsculas).
  std::string cuenta, nif, asiento, serie, numero, extendido;

  // La de la línea actual del libro.
  static IdentidadFactura De(hosttable::HostTable& linea);

  std::string Clave() const;
  // Las líneas de la factura; y de ellas, las que no tienen ID SII o las que llevan el dado.
  hosttable::Filtro Lineas() const;
  hosttable::Filtro LineasSinId() const;
  hosttable::Filtro LineasConId(const std::string& id) const;
  // Texto para una incidencia o un registro del programa: número y NIF.
  std::string Texto() const;
};

// ¿Es de esta factura un registro de estado con ese NIF y ese número? Lo es si tiene su NIF y uno
// de sus números: el corto, el extendido, el de recibidas (NumeroLargoRecibida) o uno de los que da
// quien pregunta (el que presenta su libro, uno que presentaba antes). Un registro sin NIF o sin
// número no dice de qué factura es: vale su ID, y se da por de ésta. La misma regla en todos los
// libros que deciden si el ID de una línea es de su factura.
bool RegistroDescribeFactura(const std::string& nifRegistro, const std::string& numeroRegistro,
                             const IdentidadFactura& factura, std::initializer_list<std::string> otrosNumeros = {});

// Clave de la factura de la línea actual (IdentidadFactura::De(linea).Clave()).
std::string ClaveFactura(hosttable::HostTable& linea);

// Una línea reunida: su número de registro y el ID SII que llevaba al leerse (recortado).
struct LineaReunida {
  int64_t registro = 0;
  std::string idSii;
};

struct FacturaReunida {
  IdentidadFactura identidad;
  std::vector<LineaReunida> lineas;  // en el orden del recorrido
  std::string clave;                 // identidad.Clave()

  std::vector<int64_t> Registros() const;
  // Los ID SII distintos de sus líneas, en el orden en que aparecen (sin el vacío).
  std::vector<std::string> Ids() const;
  // ¿Llevan todas sus líneas el ID dado?
  bool TodasCon(const std::string& id) const;
  // Líneas que no llevan el ID dado (las que hay que escribir para que lo lleven todas).
  std::vector<int64_t> RegistrosSin(const std::string& id) const;
};

// Las facturas de un recorrido con sus líneas, en el orden en que aparece su primera línea.
class LineasPorFactura {
public:
  // Anota la línea actual en su factura y la devuelve.
  FacturaReunida& Anotar(hosttable::HostTable& linea);
  // Recorre la selección actual entera anotando cada línea (las que admite el filtro dado, si se
  // da) y vuelve a la primera. El recorrido lee de cada línea sólo los campos de la identidad, el ID
  // SII y los que da quien llama para su filtro (camposAdmite).
  void Reunir(hosttable::HostTable& seleccion, const std::function<bool(hosttable::HostTable&)>& admite = {},
              const std::vector<int16_t>& camposAdmite = {});

  const FacturaReunida* Buscar(const std::string& clave) const;
  const FacturaReunida* DeLinea(hosttable::HostTable& linea) const { return Buscar(ClaveFactura(linea)); }
  // La factura de una línea anotada, por su número de registro (sin leer sus campos).
  const FacturaReunida* DeRegistro(int64_t registro) const;
  const std::vector<FacturaReunida>& Facturas() const { return facturas_; }
  size_t Lineas() const { return lineas_; }

private:
  std::vector<FacturaReunida> facturas_;
  std::unordered_map<std::string, size_t> porClave_;
  std::unordered_map<int64_t, size_t> porRegistro_;
  size_t lineas_ = 0;
};

// Escribe el ID SII en los registros dados del libro, cada uno con su Update por el manejador
// dado (quien escribe muchos los agrupa en un HostTable::Lote). Los que ya no existen se saltan.
void EscribirIdSii(hosttable::HostTable& libro, const std::vector<int64_t>& registros, const std::string& id);
// Escribe en cada registro su ID SII (registro, ID) por su número, sin leerlo ni seleccionarlo, en el
// orden de los registros: quien estampa las facturas de una lectura entera no salta por el libro una
// vez por factura. Los que ya no existen se saltan.
void EscribirIdsSii(hosttable::HostTable& libro, std::vector<std::pair<int64_t, std::string>> escrituras);

}  // namespace libroiva
