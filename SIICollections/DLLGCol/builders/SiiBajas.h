// Bajas de registros ya presentados: el registro DetalleBajas y el constructor SiiBajas, cuyo
// ToXML elige el libro por un TipoDeBaja.
#pragma once
#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

// Las 50 propiedades, en el orden publicado: el par común y un grupo por libro.
#define VXSII_CAMPOS_DetalleBajas(X)                                          \
  /* común */                                                                 \
  X(Texto, Ejercicio)                                                         \
  X(Texto, Periodo)                                                           \
  /* emitidas (0) */                                                          \
  X(Texto, EmitidasEmisor_NIF)                                                \
  X(Texto, EmitidasEmisor_NumSerieFacturaEmisor)                              \
  X(Fecha, EmitidasEmisor_FechaExpedicion_dd_mm_yyyy)                         \
  X(Texto, zOPT_EmitidasEmisor_RefExterna)                                    \
  /* recibidas (1) */                                                         \
  X(Texto, RecibidasEmisor_NombreRazon)                                       \
  X(Texto, RecibidasEmisor_Nif)                                               \
  X(Texto, zOPT_RecibidasEmisor_IdOtro_CodigoPais)                            \
  X(TIdentificacion, zOPT_RecibidasEmisor_IdOtro_IdType)                      \
  X(Texto, zOPT_RecibidasEmisor_IdOtro_ID)                                    \
  X(Texto, RecibidasEmisor_NumSerieFacturaEmisor)                             \
  X(Fecha, RecibidasEmisor_FechaExpedicion_dd_mm_yyyy)                        \
  X(Texto, zOPT_RecibidasEmisor_RefExterna)                                   \
  /* bienes de inversión (2) */                                               \
  X(Texto, BienesInversionEmisor_NombreRazon)                                 \
  X(Texto, BienesInversionEmisor_Nif)                                         \
  X(Texto, zOPT_BienesInversionEmisor_IdOtro_CodigoPais)                      \
  X(TIdentificacion, zOPT_BienesInversionEmisor_IdOtro_IdType)                \
  X(Texto, zOPT_BienesInversionEmisor_IdOtro_ID)                              \
  X(Texto, BienesInversionEmisor_NumSerieFacturaEmisor)                       \
  X(Fecha, BienesInversionEmisor_FechaExpedicion_dd_mm_yyyy)                  \
  X(Texto, BienesInversion_IdentificacionBien)                                \
  X(Texto, zOPT_BienesInversion_RefExterna)                                   \
  /* operaciones intracomunitarias (3) */                                     \
  X(Texto, DetOperacionesIntraEmisor_NombreRazon)                             \
  X(Texto, DetOperacionesIntraEmisor_Nif)                                     \
  X(Texto, zOPT_DetOperacionesIntraEmisor_IdOtro_CodigoPais)                  \
  X(TIdentificacion, zOPT_DetOperacionesIntraEmisor_IdOtro_IdType)            \
  X(Texto, zOPT_DetOperacionesIntraEmisor_IdOtro_ID)                          \
  X(Texto, DetOperacionesIntraEmisor_NumSerieFacturaEmisor)                   \
  X(Fecha, DetOperacionesIntraEmisor_FechaExpedicion_dd_mm_yyyy)              \
  X(Texto, zOPT_DetOperacionesIntra_RefExterna)                               \
  /* agencias de viajes (4) */                                                \
  X(Texto, AgenciasViajesContraparte_NombreRazon)                             \
  X(Texto, AgenciasViajesContraparte_Nif)                                     \
  X(Texto, zOPT_AgenciasViajesContraparte_IdOtro_CodigoPais)                  \
  X(TIdentificacion, zOPT_AgenciasViajesContraparte_IdOtro_IdType)            \
  X(Texto, zOPT_AgenciasViajesContraparte_IdOtro_ID)                          \
  X(Texto, zOPT_AgenciasViajesContraparte_NifRepresentante)                   \
  /* cobros en metálico (5) */                                                \
  X(Texto, CobrosMetalicoContraparte_NombreRazon)                             \
  X(Texto, CobrosMetalicoContraparte_Nif)                                     \
  X(Texto, zOPT_CobrosMetalicoContraparte_IdOtro_CodigoPais)                  \
  X(TIdentificacion, zOPT_CobrosMetalicoContraparte_IdOtro_IdType)            \
  X(Texto, zOPT_CobrosMetalicoContraparte_IdOtro_ID)                          \
  X(Texto, zOPT_CobrosMetalicoContraparte_NifRepresentante)                   \
  /* seguros (6) */                                                           \
  X(Texto, OperacionesSegurosContraparte_NombreRazon)                         \
  X(Texto, OperacionesSegurosContraparte_Nif)                                 \
  X(Texto, zOPT_OperacionesSegurosContraparte_IdOtro_CodigoPais)              \
  X(TIdentificacion, zOPT_OperacionesSegurosContraparte_IdOtro_IdType)        \
  X(Texto, zOPT_OperacionesSegurosContraparte_IdOtro_ID)                      \
  X(Texto, zOPT_OperacionesSegurosContraparte_NifRepresentante)               \
  X(ClaveOperacionSeguros, OperacionesSeguros_ClaveOperacion)

class DetalleBajas final : public ObjetoLibreria {
public:
  VXSII_CAMPOS_DetalleBajas(VB_CAMPO)
  VB_CLASE_DISPATCH
};

class SiiBajas final : public ConstructorMensaje {
public:
  SiiBajas() : ConstructorMensaje(&DetalleBajas::Info) {}
  // Escribe el mensaje de bajas del libro elegido y devuelve la ruta del fichero o, con Enviar,
  // la de la respuesta (vacía si el envío falló).
  // Un libro sin escritor en el régimen (intracomunitarias y seguros en IGIC) o un tipo fuera de
  // 0 a 6 es un error: no se escribe ni se envía un mensaje vacío que la Agencia rechazaría.
  virtual vb::Variant ToXML(int32_t TipodeBajaOperacion, const std::string& RutaXML, bool Enviar = false,
                            int32_t RegimenImpositivo = 0);
  VB_CLASE_DISPATCH

  // El mensaje de bajas del libro con los esquemas de IVA o IGIC ("" si el libro no existe en él).
  std::string GenerarXml(int32_t TipodeBajaOperacion, bool iva);
  // Lo mismo escrito con "x" (nada si el libro no existe en el régimen).
  void EscribirXml(EscritorXml& x, int32_t TipodeBajaOperacion, bool iva);
  // Etiqueta del nombre del fichero de cada tipo ("_Bajas_" fuera de 0 a 6).
  static const char* Etiqueta(int32_t TipodeBajaOperacion);
  // Dirección de la tabla de envíos del servicio del libro de cada tipo.
  static int16_t IndiceEnvio(int32_t TipodeBajaOperacion);
};

}  // namespace VxSIIGCol
