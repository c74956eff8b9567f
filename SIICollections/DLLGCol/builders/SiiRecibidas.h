// Libro de facturas recibidas: el registro DetalleRecibidas (una factura), sus líneas de impuesto
// DetalleIva y el constructor de mensaje SiiRecibidas.
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

// Las 60 propiedades, en el orden de la interfaz.
#define VXSII_CAMPOS_DetalleRecibidas(X)                                          \
  X(TextoFactura, Ejercicio)                                                             \
  X(TextoFactura, Periodo)                                                               \
  X(TextoFactura, IDFactura_IdEmisorNIF)                                                 \
  X(TextoFactura, zOPT_IDFactura_IdEmisor_Otro_CodigoPais)                               \
  X(TIdentificacion, IDFactura_IdEmisor_Otro_IDType)                              \
  X(TextoFactura, IDFactura_IdEmisor_Otro_ID)                                            \
  X(TextoFactura, IDFactura_NumSerieFacturaEmisor)                                       \
  X(TextoFactura, zOP_IDFactura_NumSerieFacturaEmisorResumenFin)                         \
  X(Fecha, IDFactura_FechaExpedicion_dd_mm_yyyy)                                  \
  X(TFactura, TipoFactura)                                                        \
  X(TRectificativas, zOPT_TipoRectificativa)                                      \
  X(TextoFactura, zOPT_FACT_Agrupadas_NumSerie)                                          \
  X(Fecha, zOPT_FACT_Agrupadas_FechaExpedicion_dd_mm_yyyy)                        \
  X(TextoFactura, zOPT_FACT_Rectificadas_NumSerie)                                       \
  X(Fecha, zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy)                     \
  X(double, zOPT_Importe_Rectificadas_BASE)                                       \
  X(double, zOPT_Importe_Rectificadas_CUOTA)                                      \
  X(double, zOPT_Importe_Rectificadas_RECARGO)                                    \
  X(double, zopt_Importe_Rectificadas_IGIC_Carga_Impositiva_Implicita_Rectificada) \
  X(TextoFactura, zOPT_FechaOperacion_dd_mm_yyyy)                                        \
  X(ClaveRegimenRecibidas, ClaveRegimenEspecial)                                  \
  X(ClaveRegimenRecibidas, zOPT_ClaveRegimenEspecial1)                            \
  X(ClaveRegimenRecibidas, zOPT_ClaveRegimenEspecial2)                            \
  X(TextoFactura, zOPT_Numero_Registro_Acuerdo_Facturacion)                              \
  X(double, ImporteTotal)                                                         \
  X(double, zOPT_Base_Imponible_Coste)                                            \
  X(TextoFactura, DescripcionOperacion)                                                  \
  X(TextoFactura, zOPT_Referencia_Externa)                                               \
  X(TSioNo, zOPT_Factura_Simplificada_7_2)                                        \
  X(TSioNo, zopt_Factura_Exenta)                                                  \
  X(TSioNo, zopt_Factura_NoSujetaParte)                                           \
  X(TextoFactura, zOPT_Entidad_Sucedida_Nombre)                                          \
  X(TextoFactura, zOPT_Entidad_Sucedida_Nif)                                             \
  X(TSioNo, zOPT_RegPrevioGGEEoREDEMEoCompetencia)                                \
  X(TSioNo, zOPT_Macrodato)                                                       \
  X(TSioNo, zOPT_Pago_Anticipado_Art_25)                                          \
  X(TipoBO25, zOPT_Tipo_Bien_Art_25)                                              \
  X(TipoDoc25, zOPT_Tipo_Docum_Art_25)                                            \
  X(TextoFactura, zOPT_Numero_Protocolo_Art_25)                                          \
  X(TextoFactura, zOPT_Apellidos_Nombre_Notario_Art_25)                                  \
  X(ColeccionDiferida, DetallesdeIVA_SP)                                          \
  X(ColeccionDiferida, DetallesdeIVA)                                             \
  X(TextoFactura, Contraparte_NombreRazon)                                               \
  X(TextoFactura, zOPT_Contraparte_NIF_Representante)                                    \
  X(TextoFactura, Contraparte_Nif)                                                       \
  X(TextoFactura, zOPT_Contraparte_IdOtro_CodigoPais)                                    \
  X(TIdentificacion, zOPT_Contraparte_IdOtro_IdType)                              \
  X(TextoFactura, zOPT_Contraparte_IdOtro_ID)                                            \
  X(Fecha, FechaContable)                                                         \
  X(double, Cuotadeducible)                                                       \
  X(bool, EsInversionSujetoPasivo)                                                \
  X(TextoFactura, BiendeinversionMarca)                                                  \
  X(TextoFactura, DeducirEnPeriodoPosterior)                                             \
  X(TextoFactura, EjercicioDeducccion)                                                   \
  X(TextoFactura, PeriodoDeduccion)                                                      \
  X(double, CuotaAIEM)                                                            \
  X(TextoFactura, ClavedelImpuestoespecial)                                              \
  X(TSioNo, Exenta)                                                               \
  X(TSioNo, Regimensuspensivo)                                                    \
  X(double, CuotaIIEECAC)

// Una línea de impuesto de una factura recibida: 10 propiedades.
#define VXSII_CAMPOS_DetalleIva(X)      \
  X(double, TipoImpositivo)             \
  X(double, Base)                       \
  X(double, Cuota)                      \
  X(double, TipoRE)                     \
  X(double, CuotaRe)                    \
  X(double, PorcentREAGYP)              \
  X(double, ImporteREAGYP)              \
  X(double, CargaImpositivaImplicita)   \
  X(double, CuotaRecargoMinorista)      \
  X(Texto, zOPT_Cuenta_IVA_Velmorix)

// One received invoice. Its fields come from VXSII_CAMPOS_DetalleRecibidas, and its tax lines are
// the DetallesdeIVA collection walked by the writer's Desglose.
class DetalleRecibidas final : public ObjetoLibreria {
public:
  // Each X(type, name) entry in the list becomes one field through VB_CAMPO, in list order.
  VXSII_CAMPOS_DetalleRecibidas(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// One tax line of an invoice. The IVA writer uses rate, base, quota, RE and REAGYP amounts; the
// IGIC writer uses CargaImpositivaImplicita and CuotaRecargoMinorista instead of the RE fields.
class DetalleIva final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleIva(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// Builds the received-invoices message from DetalleRecibidas details; both schemas share one
// record writer chosen by the iva flag.
class SiiRecibidas final : public ConstructorLibro {
public:
  // Passing DetalleRecibidas::Info ties the builder's details to that record type, which
  // EscribirXml then reads with Detalle<DetalleRecibidas>.
  SiiRecibidas() : ConstructorLibro(&DetalleRecibidas::Info) {}
  VB_CLASE_DISPATCH

  // El mensaje entero con los esquemas de IVA o de IGIC; sólo guarda el ejercicio y el periodo de
  // la carpeta (los del último registro que los tiene). Un registro que el esquema rechazaría es un
  // error con su número.
  void EscribirXml(EscritorXml& x, bool iva) override;
  // The IVA entry passes true and the IGIC entry passes false; GenerarXml hands that flag to
  // EscribirXml as iva.
  std::string GenerarXmlIVA() { return GenerarXml(true); }
  std::string GenerarXmlIGIC() { return GenerarXml(false); }

protected:
  DatosLibro Datos() const override { return {"_Recibidas_A", true, 1}; }
  // Uses the year and period kept by the last EscribirXml, so it reflects the most recently
  // written message. Both values are empty if no record had them.
  DestinoMensaje Destino(const std::string& RutaXML) override {
    return DestinoEjercicioPeriodo(RutaXML, ejercicio_, periodo_);
  }
  // El provisional, en la base, de la que cuelga el destino.
  std::string CarpetaProvisional(const std::string& RutaXML) override { return CarpetaBaseCreada(RutaXML); }

private:
  // The last non-blank Ejercicio of the current message; it is cleared at the start of each
  // EscribirXml.
  std::string ejercicio_;
  // The last non-blank Periodo of the current message; it is cleared together with ejercicio_.
  std::string periodo_;
};

}  // namespace VxSIIGCol
