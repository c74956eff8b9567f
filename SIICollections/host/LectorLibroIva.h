// Lectura de un periodo del libro de IVA/IGIC en ColeccionLibroIVA: la de la empresa abierta
// (LEERLIBROIVAIGIC) y la de su ejercicio anterior (LEERLIBROIVAIGICANT). Eligen las líneas del
// periodo, admiten las de las letras pedidas que no están ignoradas, excluidas ni presentadas,
// las agrupan por factura, anotan el ID SII (y la fecha de grabación que falte) en el libro y
// dejan las incidencias en los acumuladores de quien llama. Ningún fallo llega a quien llama.
#pragma once
#include <cstdint>
#include <string>

#include "host/RegistrosLibroIva.h"

struct ConfiguracionTipos;

// Lo que los lectores leen de la ventana principal y de la de configuración, sin ventanas.
class VentanaLectorLibro {
public:
  virtual ~VentanaLectorLibro() = default;
  virtual std::string PeriodoDesde() const = 0;  // primera caja del periodo, "dd/mm/yy" tal cual
  virtual std::string PeriodoHasta() const = 0;  // segunda caja
  virtual int32_t Regimen() const = 0;           // 1 IVA, 2 IGIC, 3 IVA foral
  // La entrada "posicion" (desde 0) de la lista de tipos excluidos está marcada; una posición
  // que no existe es un error (381).
  virtual bool TipoExcluido(long posicion) const = 0;
};

// Valores fijos: el periodo dado, el régimen dado y la lista de excluidos de un modelo de la
// ventana de configuración (sin modelo, ninguna posición existe).
class ValoresLectorLibro : public VentanaLectorLibro {
public:
  ValoresLectorLibro(std::string desde, std::string hasta, int32_t regimen, const ConfiguracionTipos* tipos)
      : desde_(std::move(desde)), hasta_(std::move(hasta)), regimen_(regimen), tipos_(tipos) {}
  std::string PeriodoDesde() const override { return desde_; }
  std::string PeriodoHasta() const override { return hasta_; }
  int32_t Regimen() const override { return regimen_; }
  bool TipoExcluido(long posicion) const override;

private:
  std::string desde_, hasta_;
  int32_t regimen_;
  const ConfiguracionTipos* tipos_;
};

// Lo que pasó en una lectura (el libro y la colección son el resultado de verdad).
struct ResumenLectura {
  long seleccionadas = 0;      // líneas del periodo
  long admitidas = 0;          // líneas llevadas a facturas
  long facturasGuardadas = 0;  // altas hechas en ColeccionLibroIVA (repetidas incluidas)
  bool limiteAlcanzado = false;
  long facturasSinLeer = 0;    // facturas del periodo que el límite dejó fuera (se avisan)
};

// Libro "EMITIDAS" o "RECIBIDAS" (exacto); letras: las del campo 10 que se quieren ("RCFK").
ResumenLectura LEERLIBROIVAIGIC(const std::string& libro, const std::string& letras, IncidenciasLibro& incidencias,
                                const VentanaLectorLibro& ventana);
ResumenLectura LEERLIBROIVAIGICANT(const std::string& libro, const std::string& letras,
                                   IncidenciasLibro& incidencias, const VentanaLectorLibro& ventana);

// La lectura completa que hacen los llamadores: vacía ColeccionLibroIVA, lee el ejercicio
// anterior si el periodo empieza antes del ejercicio de la empresa y hay empresa anterior (y
// "conAnterior"), y luego el actual.
void LeerLibroPeriodo(const std::string& libro, const std::string& letras, IncidenciasLibro& incidencias,
                      const VentanaLectorLibro& ventana, bool conAnterior = true);
