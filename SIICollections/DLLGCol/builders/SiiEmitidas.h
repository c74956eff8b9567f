// Libro de facturas emitidas: el registro DetallesEmitidas (una factura) y su constructor de
// mensaje SiiEmitidas.
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

// Las 75 propiedades, en el orden de la interfaz. Las colecciones guardan los registros de
// desglose, inmuebles y artículo 25 del programa, que el escritor lee por nombre.
#define VXSII_CAMPOS_DetallesEmitidas(X)                                              \
  X(TextoFactura, Ejercicio)                                                                 \
  X(TextoFactura, Periodo)                                                                   \
  X(TextoFactura, IDFactura_IDEmisorFactura_NIF)                                             \
  X(TextoFactura, IDFactura_NumSerieFacturaEmisor)                                           \
  X(TextoFactura, zOPT_IDFACTURA_NumSerieFacturaEmisorResumenFin)                            \
  X(Fecha, IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy)                         \
  X(TFactura, TipoFactura)                                                            \
  X(TRectificativas, zOPT_TipoRectificativa)                                          \
  X(TextoFactura, zOPT_FACT_Agrupadas_NumSerieFacturaEmisor)                                 \
  X(Fecha, zOPT_FACT_Agrupadas_FechaExpedicionFacturaEmisor_dd_mm_yyyy)               \
  X(TextoFactura, zOPT_FACT_Rectificadas_NumSerieFacturaEmisor)                              \
  X(Fecha, zOPT_FACT_Rectificadas_FechaExpedicionFacturaEmisor_dd_mm_yyyy)            \
  X(double, zOPT_Importe_Rectificadas_BaseRectificada)                                \
  X(double, zOPT_Importe_Rectificadas_CuotaRectificada)                               \
  X(double, zOPT_Importe_Rectificadas_IVA_CuotaRecargoRectificada)                    \
  X(TextoFactura, zOPT_FechaOperacion_dd_mm_yyyy)                                            \
  X(ClaveOperacion, ClaveRegimenEspecialOTrascendencia)                               \
  X(ClaveOperacion, zOPT_ClaveRegimenEspecialOTrascendencia1)                         \
  X(ClaveOperacion, zOPT_ClaveRegimenEspecialOTrascendencia2)                         \
  X(TextoFactura, zOPT_Numero_Registro_Acuerdo_Facturacion)                                  \
  X(double, ImporteTotal)                                                             \
  X(double, zOPT_BaseImponibleACosto)                                                 \
  X(TextoFactura, DescripcionOperacion)                                                      \
  X(TextoFactura, zOPT_Referencia_Externa)                                                   \
  X(TSioNo, zOPT_Factura_Simplificada_7_2)                                            \
  X(TextoFactura, zOPT_Entidad_Sucedida_Nombre)                                              \
  X(TextoFactura, zOPT_Entidad_Sucedida_Nif)                                                 \
  X(TSioNo, zOPT_RegPrevioGGEEoREDEMEoCompetencia)                                    \
  X(TSioNo, zOPT_Macrodato)                                                           \
  X(ColeccionDiferida, ZOPT_DetallesInmuebles)                                        \
  X(double, zOPT_Importe_Transmision_Sujeto_IVA)                                      \
  X(ColeccionDiferida, ZOPT_DatosArticulo25)                                          \
  X(double, zOPT_Importe_Transmision_Inmuebles_Sujeto_A_IGIC)                         \
  X(TEmitidoporTerceros, zOPT_Emitida_por_TercerosODestinatario)                      \
  X(TSioNo, zOPT_FacturacionDispAdicionalTerceraYsextayDelMercadoOrganizadoDelGas)    \
  X(TEmitidoporTerceros, zOPT_VariosDestinatarios)                                    \
  X(TEmitidoporTerceros, zOPT_Cupon)                                                  \
  X(TSioNo, zOPT_FacturaSinIdentifDestinatarioAritculo6_1_d)                          \
  X(TextoFactura, Contraparte_NombreRazon)                                                   \
  X(TextoFactura, zOPT_Contraparte_NIFRepresentante)                                         \
  X(TextoFactura, Contraparte_Nif)                                                           \
  X(TextoFactura, zOPT_Contraparte_IdOtro_CodigoPais)                                        \
  X(TIdentificacion, zOPT_Contraparte_IdOtro_IdType)                                  \
  X(TextoFactura, zOPT_Contraparte_IdOtro_ID)                                                \
  X(ColeccionDiferida, DetallesSujetaExenta)                                          \
  X(ColeccionDiferida, DetallesSujetaNoExenta)                                        \
  X(double, DetallesNoSujetaImportePorArticulos7_14_Otros)                            \
  X(double, DetallesNoSujetaImportePorArticulos9_Otros)                               \
  X(double, DetallesNoSujetaImporteTAIReglasLocalizacion)                             \
  X(ColeccionDiferida, DetallesPrestacionServiciosSujetaExenta)                       \
  X(ColeccionDiferida, DetallesPrestacionServiciosSujetaNoExenta)                     \
  X(double, DetallesPrestacionServiciosNoSujetaImportePorArticulos7_14_Otros)         \
  X(double, DetallesPrestacionServiciosNoSujetaImportePorArticulos9_Otros)            \
  X(double, DetallesPrestacionServiciosNoSujetaImporteTAIReglasLocalizacion)          \
  X(ColeccionDiferida, DetallesEntregaSujetaExenta)                                   \
  X(ColeccionDiferida, DetallesEntregaSujetaNoExenta)                                 \
  X(double, DetallesEntregaNoSujetaImportePorArticulos7_14_Otros)                     \
  X(double, DetallesEntregaNoSujetaImportePorArticulos9_Otros)                        \
  X(double, DetallesEntregaNoSujetaImporteTAIReglasLocalizacion)                      \
  X(TextoFactura, zOPT_Cuenta_Cliente_Proveedor)                                             \
  X(TextoFactura, zOPT_Cuenta_Ingresos_Gastos)                                               \
  X(TSioNo, DetallesNoSujetaImportePorArticulos7_14_OtrosTiene)                       \
  X(TSioNo, DetallesNoSujetaImportePorArticulos9_OtrosTiene)                          \
  X(TSioNo, DetallesNoSujetaImporteTAIReglasLocalizacionTiene)                        \
  X(TSioNo, DetallesPrestacionServiciosNoSujetaImportePorArticulos7_14_OtrosTiene)    \
  X(TSioNo, DetallesPrestacionServiciosNoSujetaImportePorArticulos9_OtrosTiene)       \
  X(TSioNo, DetallesPrestacionServiciosNoSujetaImporteTAIReglasLocalizacionTiene)     \
  X(TSioNo, DetallesEntregaNoSujetaImportePorArticulos7_14_OtrosTiene)                \
  X(TSioNo, DetallesEntregaNoSujetaImportePorArticulos9_OtrosTiene)                   \
  X(TSioNo, DetallesEntregaNoSujetaImporteTAIReglasLocalizacionTiene)                 \
  X(double, IGICCuotaAIEM)                                                            \
  X(TextoFactura, IGICIIEECACClavedelImpuestoespecial)                                       \
  X(TextoFactura, IGICIIEECACExenta)                                                         \
  X(TextoFactura, IGICIIEECACRegimensuspensivo)                                              \
  X(double, IGICIIEECACCuota)

// One issued invoice as a record of the library. Its fields are exactly the entries of
// VXSII_CAMPOS_DetallesEmitidas, in that order, so adding, removing or reordering a property means
// editing only that list. The class is final, so no other record type can extend it, and it gets
// its base behaviour from ObjetoLibreria.
class DetallesEmitidas final : public ObjetoLibreria {
public:
  // Each X(type, name) pair of the list is passed to VB_CAMPO in list order, so whatever VB_CAMPO
  // produces for a field follows the position of that field in the list. A type named in the list,
  // such as ColeccionDiferida, TSioNo or Fecha, must be visible here through the included headers,
  // or the expansion will not compile.
  VXSII_CAMPOS_DetallesEmitidas(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// Builder for the issued-invoice book. The base is tied to DetallesEmitidas records, EscribirXml
// turns them into one message, and Datos, Destino and CarpetaProvisional give the base its fixed
// book data and its folders. The only state of its own is the folder ejercicio and periodo, which
// EscribirXml overwrites on each call. Any read of that state, through the accessors or as the
// exercise and period in Destino's path, therefore gives the values of the most recent write.
class SiiEmitidas final : public ConstructorLibro {
public:
  // The base receives DetallesEmitidas::Info, which binds this book to that record type. The
  // builder itself starts with empty ejercicio_ and periodo_ until the first EscribirXml.
  SiiEmitidas() : ConstructorLibro(&DetallesEmitidas::Info) {}
  // Expanded here as in DetallesEmitidas, so this builder takes part in the same dispatch scheme
  // as its records.
  VB_CLASE_DISPATCH

  // El mensaje entero con los esquemas de IVA o de IGIC. Lee los registros y sus líneas de desglose
  // (por nombre) sin cambiarlos; sólo guarda el ejercicio y el periodo de la carpeta: los del último
  // registro que los tiene. Un registro que el esquema rechazaría es un error con su número.
  void EscribirXml(EscritorXml& x, bool iva) override;

  // Ejercicio y periodo de la carpeta del último mensaje escrito.
  const std::string& EjercicioCarpeta() const { return ejercicio_; }
  // Like EjercicioCarpeta, this returns a reference to the member itself, not a copy. The
  // reference stays valid while the builder lives, but its contents change at the next
  // EscribirXml. A caller that needs the value of one message after writing another must copy it
  // first.
  const std::string& PeriodoCarpeta() const { return periodo_; }

protected:
  // The three values are constants, so every call returns the same data whatever the builder has
  // written and whatever ejercicio_ and periodo_ hold.
  DatosLibro Datos() const override { return {"_Emitidas_A", true, 0}; }
  // base + ejercicio + "/" + periodo + "/", creadas las dos.
  DestinoMensaje Destino(const std::string& RutaXML) override;
  // El provisional, en la base, de la que cuelga el destino.
  std::string CarpetaProvisional(const std::string& RutaXML) override { return CarpetaBaseCreada(RutaXML); }

private:
  // Folder exercise taken from the records by EscribirXml. For example, if records 1 and 3 carry
  // an Ejercicio and record 2 does not, this ends up with the value of record 3. It is read by
  // EjercicioCarpeta and is the first folder level of the path that Destino describes, so Destino
  // should follow the EscribirXml call for the same message.
  std::string ejercicio_;
  // Folder period, chosen by the same last-record-that-has-one rule as ejercicio_ and from the
  // same call. It is the second folder level under the base, so the two fields always describe the
  // same message after a write.
  std::string periodo_;
};

}  // namespace VxSIIGCol
