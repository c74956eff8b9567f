// Libro de determinadas operaciones intracomunitarias: el registro DetalleDetIntrac y su
// constructor de mensaje SiiDetOperacionesIntra (con leer_paises).
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/TablasPaises.h"

namespace VxSIIGCol {

// Las 27 propiedades, en el orden de la interfaz.
#define VXSII_CAMPOS_DetalleDetIntrac(X)                                      \
  X(Texto, Ejercicio)                                                         \
  X(Texto, Periodo)                                                           \
  X(Texto, IDFactura_IdEmisorNombreRazonSocial)                               \
  X(Texto, IDFactura_IdEmisorNIF)                                             \
  X(EstadosMiembros, zOPT_IDFactura_IdEmisor_Otro_CodigoPais)                 \
  X(TIdentificacion, IDFactura_IdEmisor_Otro_IDType)                          \
  X(Texto, IDFactura_IdEmisor_Otro_ID)                                        \
  X(Texto, IDFactura_NumSerieFacturaEmisor)                                   \
  X(Fecha, IDFactura_FechaExpedicion_dd_mm_yyyy)                              \
  X(Texto, Contraparte_NombreRazon)                                           \
  X(Texto, zOPT_Contraparte_NIF_Representante)                                \
  X(Texto, Contraparte_Nif)                                                   \
  X(EstadosMiembros, Contraparte_IdOtro_CodigoPais)                           \
  X(TIdentificacion, Contraparte_IdOtro_IdType)                               \
  X(Texto, Contraparte_IdOtro_ID)                                             \
  X(TipoOperacionIntracomunitaria, OperacionesIntra_TipoOperacion)            \
  X(ClaveDeclaradoIntracomunitario, OperacionesIntra_ClaveDeclarado)          \
  X(Texto, OperacionesIntra_EstadoMiembro)                                    \
  X(Texto, zOPT_OperacionesIntra_PlazoOperacion)                              \
  X(Texto, OperacionesIntra_DescripcionBienes)                                \
  X(Texto, OperacionesIntra_DireccionOperador)                                \
  X(Texto, zOPT_OperacionesIntra_FacturasODocumentacion)                      \
  X(Texto, zOPT_OperacionesIntra_Referencia_Externa)                          \
  X(Texto, zOPT_OperacionesIntra_NumRegistroAcuerdoFacturacion)               \
  X(Texto, zOPT_OperacionesIntra_Entidad_Sucedida_Nombre)                     \
  X(Texto, zOPT_OperacionesIntra_Entidad_Sucedida_Nif)                        \
  X(TSioNo, zOPT_OperacionesIntra_RegPrevioGGEEoREDEMEoCompetencia)

class DetalleDetIntrac final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleDetIntrac(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// Sólo hay mensaje de IVA (el de la AEAT): la Agencia Tributaria Canaria no tiene este libro, así
// que en IGIC ToXML da error en lugar de escribir un mensaje que nadie admite.
class SiiDetOperacionesIntra final : public ConstructorLibroConPaises {
public:
  SiiDetOperacionesIntra() : ConstructorLibroConPaises(&DetalleDetIntrac::Info) {}

  void EscribirXml(EscritorXml& x, bool iva) override;

  VB_CLASE_DISPATCH

protected:
  DatosLibro Datos() const override { return {"_DetOperacionesIntra_A", true, 3}; }
  // Sin RutaXML: carpeta de trabajo + periodo del último registro + separador (no se crea).
  DestinoMensaje Destino(const std::string& RutaXML) override;

private:
  void EscribirRegistro(EscritorXml& x, const DetalleDetIntrac& d) const;
  std::string periodo_;  // periodo (recortado) del último registro escrito
};

}  // namespace VxSIIGCol
