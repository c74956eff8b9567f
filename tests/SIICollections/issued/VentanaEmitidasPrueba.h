// Ventana de importación de emitidas para las pruebas y los bancos: periodo, régimen y lo que la
// importación pide a la rejilla y a la barra de estado, anotado.
#pragma once
#include <string>
#include <vector>

#include "common/ConfiguracionTipos.h"
#include "issued/ImportacionEmitidas.h"

namespace prueba {

class VentanaEmitidasPrueba : public VentanaEmitidas {
public:
  VentanaEmitidasPrueba(std::string desde, std::string hasta, int32_t regimen)
      : valores_(desde, hasta, regimen, &tipos) {}
  std::string PeriodoDesde() const override { return valores_.PeriodoDesde(); }
  std::string PeriodoHasta() const override { return valores_.PeriodoHasta(); }
  int32_t Regimen() const override { return valores_.Regimen(); }
  bool TipoExcluido(long posicion) const override { return valores_.TipoExcluido(posicion); }
  bool SoloUnRegimenVisible() const override { return soloUnRegimen; }
  void VaciarRejilla() override { filas = 1; }
  void MostrarEmitidasEnRejilla() override { ++rejillasPreparadas; }
  void MostrarFilasEmitidas(long registros) override { filas = registros + 1; }
  void PanelEstado(const std::string& texto) override { estados.push_back(texto); }
  ConfiguracionTipos* TiposConfiguracion() override { return &tipos; }

  ConfiguracionTipos tipos;
  bool soloUnRegimen = false;
  long filas = -1;
  int rejillasPreparadas = 0;
  std::vector<std::string> estados;

private:
  ValoresLectorLibro valores_;
};

}  // namespace prueba
