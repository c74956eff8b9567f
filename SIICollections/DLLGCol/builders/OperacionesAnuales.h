// Operaciones anuales por contraparte: cobros en metálico, operaciones de seguros y agencias de
// viajes; sus registros (un núcleo común, el de seguros con su clave antes del importe) y sus
// constructores de mensaje.
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

#define VXSII_CAMPOS_OpAnualContraparte(X)     \
  X(Texto, Ejercicio)                          \
  X(Texto, Periodo)                            \
  X(Texto, Contraparte_NombreRazon)            \
  X(Texto, zOPT_Contraparte_NIF_Representante) \
  X(Texto, Contraparte_Nif)                    \
  X(Texto, zOPT_Contraparte_IdOtro_CodigoPais) \
  X(TIdentificacion, zOPT_Contraparte_IdOtro_IdType) \
  X(Texto, zOPT_Contraparte_IdOtro_ID)
#define VXSII_CAMPOS_OpAnualImporte(X)   \
  X(double, ImporteTotal)                \
  X(Texto, zOPT_Entidad_Sucedida_Nombre) \
  X(Texto, zOPT_Entidad_Sucedida_Nif)

// 11 propiedades.
#define VXSII_CAMPOS_DetalleOpMetalicoAnual(X) VXSII_CAMPOS_OpAnualContraparte(X) VXSII_CAMPOS_OpAnualImporte(X)
// 12 propiedades.
#define VXSII_CAMPOS_DetalleOpSeguroAnual(X) \
  VXSII_CAMPOS_OpAnualContraparte(X) X(ClaveOperacionSeguros, ClaveOperacion) VXSII_CAMPOS_OpAnualImporte(X)
// 11 propiedades.
#define VXSII_CAMPOS_DetalleOpAgenciasViajeAnual(X) VXSII_CAMPOS_OpAnualContraparte(X) VXSII_CAMPOS_OpAnualImporte(X)

class DetalleOpMetalicoAnual final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleOpMetalicoAnual(VB_CAMPO)
  VB_CLASE_DISPATCH
};

class DetalleOpSeguroAnual final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleOpSeguroAnual(VB_CAMPO)
  VB_CLASE_DISPATCH
};

class DetalleOpAgenciasViajeAnual final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleOpAgenciasViajeAnual(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// Los tres se envían al servicio de operaciones con trascendencia tributaria (índice 4 de la
// tabla de direcciones), que atiende cobros en metálico, seguros y agencias de viajes.
class SiiOpMetalicoAnual final : public ConstructorLibro {
public:
  SiiOpMetalicoAnual() : ConstructorLibro(&DetalleOpMetalicoAnual::Info) {}

  void EscribirXml(EscritorXml& x, bool iva) override;
  std::string GenerarXmlIVA() { return GenerarXml(true); }
  std::string GenerarXmlIGIC() { return GenerarXml(false); }

  VB_CLASE_DISPATCH

protected:
  DatosLibro Datos() const override { return {"_OperacionesMetalico_A", true, 4}; }
  // base (RutaXML o la carpeta de trabajo) + año + "/0A/", que se crea.
  DestinoMensaje Destino(const std::string& RutaXML) override;
  // El provisional, en la base, de la que cuelga el destino.
  std::string CarpetaProvisional(const std::string& RutaXML) override { return CarpetaBaseCreada(RutaXML); }

private:
  std::string anio_;  // año (cuatro cifras) del ejercicio del último registro escrito
};

// Sólo hay mensaje de IVA: en IGIC ToXML da error (la Agencia Tributaria Canaria no tiene este libro).
class SiiOpSeguroAnual final : public ConstructorLibro {
public:
  SiiOpSeguroAnual() : ConstructorLibro(&DetalleOpSeguroAnual::Info) {}

  void EscribirXml(EscritorXml& x, bool iva) override;
  std::string GenerarXmlIVA() { return GenerarXml(true); }

  VB_CLASE_DISPATCH

protected:
  DatosLibro Datos() const override { return {"_OperacionesSeguro_A", true, 4}; }
};

class SiiOpAgenciasViajeAnual final : public ConstructorLibro {
public:
  SiiOpAgenciasViajeAnual() : ConstructorLibro(&DetalleOpAgenciasViajeAnual::Info) {}

  void EscribirXml(EscritorXml& x, bool iva) override;
  std::string GenerarXmlIVA() { return GenerarXml(true); }
  std::string GenerarXmlIGIC() { return GenerarXml(false); }

  VB_CLASE_DISPATCH

protected:
  DatosLibro Datos() const override { return {"_OperacionesAgenciasViajes_A", true, 4}; }
};

}  // namespace VxSIIGCol
