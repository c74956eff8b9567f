// Libro de bienes de inversión: el registro DetalleBienesInversion y su constructor de mensaje
// SiiBienesInversion (con leer_paises).
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/TablasPaises.h"

namespace VxSIIGCol {

// Las 19 propiedades, en el orden de la interfaz.
#define VXSII_CAMPOS_DetalleBienesInversion(X)                      \
  X(Texto, Ejercicio)                                               \
  X(Texto, Periodo)                                                 \
  VXSII_CAMPOS_IDFacturaEmisor(X)                                   \
  X(Texto, BienesInversion_IdentificacionBien)                      \
  X(Fecha, BienesInversion_FechaInicioUtilizacion_dd_mm_yyyy)       \
  X(double, BienesInversion_ProrrataAnualDefinitiva)                \
  X(Texto, zOPT_BienesInversion_RegularizacionAnualDeduccion) /* texto con un número */ \
  X(Texto, zOPT_BienesInversion_IdentificacionEntrega)              \
  X(double, zOPT_BienesInversion_RegularizacionDeduccionEfectuada)  \
  X(Texto, zOPT_BienesInversion_Referencia_Externa)                 \
  X(Texto, zOPT_BienesInversion_NumRegistroAcuerdoFacturacion)      \
  X(Texto, zOPT_BienesInversion_Entidad_Sucedida_Nombre)            \
  X(Texto, zOPT_BienesInversion_Entidad_Sucedida_Nif)

class DetalleBienesInversion final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleBienesInversion(VB_CAMPO)
  VB_CLASE_DISPATCH
};

class SiiBienesInversion final : public ConstructorLibroConPaises {
public:
  SiiBienesInversion() : ConstructorLibroConPaises(&DetalleBienesInversion::Info) {}

  void EscribirXml(EscritorXml& x, bool iva) override;
  std::string GenerarXmlIVA() { return GenerarXml(true); }
  std::string GenerarXmlIGIC() { return GenerarXml(false); }

  VB_CLASE_DISPATCH

protected:
  // Se envía al servicio de bienes de inversión (índice 2 de la tabla de direcciones).
  DatosLibro Datos() const override { return {"_BienesInversion_A", true, 2}; }

private:
  void EscribirRegistro(EscritorXml& x, const DetalleBienesInversion& d, bool iva) const;
};

}  // namespace VxSIIGCol
