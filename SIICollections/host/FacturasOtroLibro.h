// Facturas del libro de IVA/IGIC que un lector de emitidas o de recibidas deja fuera porque las
// presentó (o las tiene registradas) otro libro: el libro de operaciones intracomunitarias escribe
// el periodo en las mismas líneas. Nunca se pasan por alto en silencio: la incidencia nombra la
// factura y el libro que la tiene. Lo usan el lector del libro por facturas y el de recibidas.
#pragma once
#include <string>
#include <unordered_set>

namespace libroiva {

class FacturasOtroLibro {
public:
  // libroPropio: "EMITIDAS" o "RECIBIDAS", como lo guarda el registro de estado ("LIBRO REGISTRO").
  explicit FacturasOtroLibro(std::string libroPropio) : propio_(std::move(libroPropio)) {}

  // ¿El libro de un registro de estado ("LIBRO REGISTRO" tal como se guarda) es otro que éste?
  // Uno en blanco no dice de quién es: no cuenta como otro.
  bool EsOtro(const std::string& libroRegistro) const;

  // El mensaje de la incidencia ("AVISO: …", sin CR LF) de la factura "factura" con el ID SII dado,
  // que tiene el libro "libroRegistro"; vacío si ese libro es éste o ese ID ya se nombró en esta
  // lectura (una factura de varias líneas se nombra una vez).
  std::string Aviso(const std::string& factura, const std::string& idSii, const std::string& libroRegistro);

private:
  std::string propio_;
  std::unordered_set<std::string> nombrados_;
};

}  // namespace libroiva
