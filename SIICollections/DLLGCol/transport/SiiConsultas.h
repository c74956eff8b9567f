// Consultas a la Agencia: los filtros de una consulta (DetalleConsultas), un registro de la
// respuesta (ConsultasClass) y SiiConsultas, que escribe las consultas, lee sus respuestas y avisa
// de su avance con el evento Progress.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DLLGCol/Enumeraciones.h"
#include "DLLGCol/builders/ConstructorMensaje.h"
#include "DLLGCol/builders/FormatoMensaje.h"
#include "xml/LectorXml.h"

namespace VxSIIGCol {

// Las 169 propiedades, en el orden publicado: el periodo, cuatro generales de la factura y un
// grupo por tipo de consulta (el orden dentro de cada grupo sigue el de sus elementos).
#define VXSII_CAMPOS_DetalleConsultas(X) \
  /* común */                                                                                         \
  X(Texto, Ejercicio)                                                                                 \
  X(Texto, Periodo)                                                                                   \
  X(Texto, IDFactura_NombreRazon)                                                                     \
  X(Texto, IDFactura_IdEmisorNIF)                                                                     \
  X(Texto, IDFactura_NumSerieFacturaEmisor)                                                           \
  X(Fecha, IDFactura_FechaExpedicion_dd_mm_yyyy)                                                      \
  /* Emitidas */                                                                                      \
  X(Texto, zOPT_Emitidas_IDFactura_NumSerieFacturaEmisor)                                             \
  X(Fecha, zOPT_Emitidas_IDFactura_FechaExpedicion_dd_mm_yyyy)                                        \
  X(Texto, zOPT_Emitidas_Contraparte_NombreRazon)                                                     \
  X(Texto, zOPT_Emitidas_Contraparte_NIF)                                                             \
  X(Texto, zOPT_Emitidas_Contraparte_IdOtro_CodigoPais)                                               \
  X(TIdentificacion, zOPT_Emitidas_Contraparte_IdOtro_IdType)                                         \
  X(Texto, zOPT_Emitidas_Contraparte_IdOtro_ID)                                                       \
  X(Fecha, zOPT_Emitidas_FechaPesentacion_Desde_dd_mm_yyyy)                                           \
  X(Fecha, zOPT_Emitidas_FechaPesentacion_Hasta_dd_mm_yyyy)                                           \
  X(Fecha, zOPT_Emitidas_FechaCuadre_Desde_dd_mm_yyyy)                                                \
  X(Fecha, zOPT_Emitidas_FechaCuadre_Hasta_dd_mm_yyyy)                                                \
  X(FacturaModificada, zOPT_Emitidas_FacturaModificada)                                               \
  X(EstadoCuadre, zOPT_Emitidas_EstadoCuadre)                                                         \
  X(Texto, zOPT_Emitidas_ClavePaginacion_IDEmisorFactura_NIF)                                         \
  X(Texto, zOPT_Emitidas_ClavePaginacion_NumSerieFacturaEmisor)                                       \
  X(Fecha, zOPT_Emitidas_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy)                     \
  /* Recibidas */                                                                                     \
  X(Texto, zOPT_Recibidas_IDFactura_IDEmisorFactura_NombreRazon)                                      \
  X(Texto, zOPT_Recibidas_IDFactura_IDEmisorFactura_NIF)                                              \
  X(Texto, zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_CodigoPais)                                \
  X(TIdentificacion, zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_IdType)                          \
  X(Texto, zOPT_Recibidas_IDFactura_IDEmisorFactura_IdOtro_ID)                                        \
  X(Texto, zOPT_Recibidas_IDFactura_NumSerieFacturaEmisor)                                            \
  X(Fecha, zOPT_Recibidas_IDFactura_FechaExpedicion_dd_mm_yyyy)                                       \
  X(Fecha, zOPT_Recibidas_FechaPesentacion_Desde_dd_mm_yyyy)                                          \
  X(Fecha, zOPT_Recibidas_FechaPesentacion_Hasta_dd_mm_yyyy)                                          \
  X(Fecha, zOPT_Recibidas_FechaCuadre_Desde_dd_mm_yyyy)                                               \
  X(Fecha, zOPT_Recibidas_FechaCuadre_Hasta_dd_mm_yyyy)                                               \
  X(FacturaModificada, zOPT_Recibidas_FacturaModificada)                                              \
  X(EstadoCuadre, zOPT_Recibidas_EstadoCuadre)                                                        \
  X(Texto, zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_NombreRazon)                                \
  X(Texto, zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_NIF)                                        \
  X(Texto, zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_IdOtro_CodigoPais)                          \
  X(TIdentificacion, zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_IdOtro_IdType)                    \
  X(Texto, zOPT_Recibidas_ClavePaginacion_IDEmisorFactura_IdOtro_ID)                                  \
  X(Texto, zOPT_Recibidas_ClavePaginacion_NumSerieFacturaEmisor)                                      \
  X(Fecha, zOPT_Recibidas_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy)                    \
  /* InmueblesAdicionales */                                                                          \
  X(Texto, InmueblesAdicionales_IDFactura_IDEmisorFactura_NIF)                                        \
  X(Texto, InmueblesAdicionales_IDFactura_NumSerieFacturaEmisor)                                      \
  X(Fecha, InmueblesAdicionales_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy)                    \
  /* BienesInversion */                                                                               \
  X(Texto, zOPT_BienesInversion_IDFactura_IDEmisorFactura_NombreRazon)                                \
  X(Texto, zOPT_BienesInversion_IDFactura_IDEmisorFactura_NIF)                                        \
  X(Texto, zOPT_BienesInversion_IDFactura_IDEmisorFactura_IdOtro_CodigoPais)                          \
  X(TIdentificacion, zOPT_BienesInversion_IDFactura_IDEmisorFactura_IdOtro_IdType)                    \
  X(Texto, zOPT_BienesInversion_IDFactura_IDEmisorFactura_IdOtro_ID)                                  \
  X(Texto, zOPT_BienesInversion_IDFactura_NumSerieFacturaEmisor)                                      \
  X(Fecha, zOPT_BienesInversion_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy)                    \
  X(Fecha, zOPT_BienesInversion_FechaPesentacion_Desde_dd_mm_yyyy)                                    \
  X(Fecha, zOPT_BienesInversion_FechaPesentacion_Hasta_dd_mm_yyyy)                                    \
  X(FacturaModificada, zOPT_BienesInversion_FacturaModificada)                                        \
  X(Texto, zOPT_BienesInversion_IdentificacionBien)                                                   \
  X(Texto, zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_NombreRazon)                          \
  X(Texto, zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_NIF)                                  \
  X(Texto, zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_IdOtro_CodigoPais)                    \
  X(TIdentificacion, zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_IdOtro_IdType)              \
  X(Texto, zOPT_BienesInversion_ClavePaginacion_IDEmisorFactura_IdOtro_ID)                            \
  X(Texto, zOPT_BienesInversion_ClavePaginacion_NumSerieFacturaEmisor)                                \
  X(Fecha, zOPT_BienesInversion_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy)              \
  X(Texto, zOPT_BienesInversion_ClavePaginacion_IdentificacionBien)                                   \
  /* CobrosCriterioCaja */                                                                            \
  X(Texto, CobrosCriterioCaja_IDFactura_IDEmisorFactura_NIF)                                          \
  X(Texto, CobrosCriterioCaja_IDFactura_NumSerieFacturaEmisor)                                        \
  X(Fecha, CobrosCriterioCaja_IDFactura_FechaExpedicion_dd_mm_yyyy)                                   \
  X(int16_t, zOPT_CobrosCriterioCaja_ClavePaginacion)                                                 \
  /* DetOperIntracomunitarias */                                                                      \
  X(Texto, zOPT_DetOperIntracomunitarias_IDFactura_IDEmisorFactura_NombreRazon)                       \
  X(Texto, zOPT_DetOperIntracomunitarias_IDFactura_IDEmisorFactura_NIF)                               \
  X(Texto, zOPT_DetOperIntracomunitarias_IDFactura_IDEmisorFactura_IdOtro_CodigoPais)                 \
  X(TIdentificacion, zOPT_DetOperIntracomunitarias_IDFactura_IDEmisorFactura_IdOtro_IdType)           \
  X(Texto, zOPT_DetOperIntracomunitarias_IDFactura_IDEmisorFactura_IdOtro_ID)                         \
  X(Texto, zOPT_DetOperIntracomunitarias_IDFactura_NumSerieFacturaEmisor)                             \
  X(Fecha, zOPT_DetOperIntracomunitarias_IDFactura_FechaExpedicion_dd_mm_yyyy)                        \
  X(Fecha, zOPT_DetOperIntracomunitarias_FechaPesentacion_Desde_dd_mm_yyyy)                           \
  X(Fecha, zOPT_DetOperIntracomunitarias_FechaPesentacion_Hasta_dd_mm_yyyy)                           \
  X(FacturaModificada, zOPT_DetOperIntracomunitarias_FacturaModificada)                               \
  X(Texto, zOPT_DetOperIntracomunitarias_ClavePaginacion_IDEmisorFactura_NombreRazon)                 \
  X(Texto, zOPT_DetOperIntracomunitarias_ClavePaginacion_IDEmisorFactura_NIF)                         \
  X(Texto, zOPT_DetOperIntracomunitarias_ClavePaginacion_IDEmisorFactura_IdOtro_CodigoPais)           \
  X(TIdentificacion, zOPT_DetOperIntracomunitarias_ClavePaginacion_IDEmisorFactura_IdOtro_IdType)     \
  X(Texto, zOPT_DetOperIntracomunitarias_ClavePaginacion_IDEmisorFactura_IdOtro_ID)                   \
  X(Texto, zOPT_DetOperIntracomunitarias_ClavePaginacion_NumSerieFacturaEmisor)                       \
  X(Fecha, zOPT_DetOperIntracomunitarias_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy)     \
  /* AgenciasViajes */                                                                                \
  X(Texto, zOPT_AgenciasViajes_Contraparte_NombreRazon)                                               \
  X(Texto, zOPT_AgenciasViajes_Contraparte_NIF)                                                       \
  X(Texto, zOPT_AgenciasViajes_Contraparte_IdOtro_CodigoPais)                                         \
  X(TIdentificacion, zOPT_AgenciasViajes_Contraparte_IdOtro_IdType)                                   \
  X(Texto, zOPT_AgenciasViajes_Contraparte_IdOtro_ID)                                                 \
  X(Fecha, zOPT_AgenciasViajes_FechaPesentacion_Desde_dd_mm_yyyy)                                     \
  X(Fecha, zOPT_AgenciasViajes_FechaPesentacion_Hasta_dd_mm_yyyy)                                     \
  X(FacturaModificada, zOPT_AgenciasViajes_RegistroModificado)                                        \
  X(Texto, zOPT_AgenciasViajes_ClavePaginacion_Contraparte_NombreRazon)                               \
  X(Texto, zOPT_AgenciasViajes_ClavePaginacion_Contraparte_NIFRepresentante)                          \
  X(Texto, zOPT_AgenciasViajes_ClavePaginacion_Contraparte_NIF)                                       \
  X(Texto, zOPT_AgenciasViajes_ClavePaginacion_Contraparte_IdOtro_CodigoPais)                         \
  X(TIdentificacion, zOPT_AgenciasViajes_ClavePaginacion_Contraparte_IdOtro_IdType)                   \
  X(Texto, zOPT_AgenciasViajes_ClavePaginacion_Contraparte_IdOtro_ID)                                 \
  /* CobrosMetalico */                                                                                \
  X(Texto, zOPT_CobrosMetalico_Contraparte_NombreRazon)                                               \
  X(Texto, zOPT_CobrosMetalico_Contraparte_NIF)                                                       \
  X(Texto, zOPT_CobrosMetalico_Contraparte_IdOtro_CodigoPais)                                         \
  X(TIdentificacion, zOPT_CobrosMetalico_Contraparte_IdOtro_IdType)                                   \
  X(Texto, zOPT_CobrosMetalico_Contraparte_IdOtro_ID)                                                 \
  X(Fecha, zOPT_CobrosMetalico_FechaPesentacion_Desde_dd_mm_yyyy)                                     \
  X(Fecha, zOPT_CobrosMetalico_FechaPesentacion_Hasta_dd_mm_yyyy)                                     \
  X(FacturaModificada, zOPT_CobrosMetalico_CobroModificado)                                           \
  X(Texto, zOPT_CobrosMetalico_ClavePaginacion_Contraparte_NombreRazon)                               \
  X(Texto, zOPT_CobrosMetalico_ClavePaginacion_Contraparte_NIFRepresentante)                          \
  X(Texto, zOPT_CobrosMetalico_ClavePaginacion_Contraparte_NIF)                                       \
  X(Texto, zOPT_CobrosMetalico_ClavePaginacion_Contraparte_IdOtro_CodigoPais)                         \
  X(TIdentificacion, zOPT_CobrosMetalico_ClavePaginacion_Contraparte_IdOtro_IdType)                   \
  X(Texto, zOPT_CobrosMetalico_ClavePaginacion_Contraparte_IdOtro_ID)                                 \
  /* OperacionesSeguros */                                                                            \
  X(Texto, zOPT_OperacionesSeguros_Contraparte_NombreRazon)                                           \
  X(Texto, zOPT_OperacionesSeguros_Contraparte_NIF)                                                   \
  X(Texto, zOPT_OperacionesSeguros_Contraparte_IdOtro_CodigoPais)                                     \
  X(TIdentificacion, zOPT_OperacionesSeguros_Contraparte_IdOtro_IdType)                               \
  X(Texto, zOPT_OperacionesSeguros_Contraparte_IdOtro_ID)                                             \
  X(ClaveOperacionSeguros, zOPT_OperacionesSeguros_ClaveOperacion)                                    \
  X(Fecha, zOPT_OperacionesSeguros_FechaPesentacion_Desde_dd_mm_yyyy)                                 \
  X(Fecha, zOPT_OperacionesSeguros_FechaPesentacion_Hasta_dd_mm_yyyy)                                 \
  X(FacturaModificada, zOPT_OperacionesSeguros_OperacionModificada)                                   \
  X(Texto, zOPT_OperacionesSeguros_ClavePaginacion_Contraparte_NombreRazon)                           \
  X(Texto, zOPT_OperacionesSeguros_ClavePaginacion_Contraparte_NIFRepresentante)                      \
  X(Texto, zOPT_OperacionesSeguros_ClavePaginacion_Contraparte_NIF)                                   \
  X(Texto, zOPT_OperacionesSeguros_ClavePaginacion_Contraparte_IdOtro_CodigoPais)                     \
  X(TIdentificacion, zOPT_OperacionesSeguros_ClavePaginacion_Contraparte_IdOtro_IdType)               \
  X(Texto, zOPT_OperacionesSeguros_ClavePaginacion_Contraparte_IdOtro_ID)                             \
  X(ClaveOperacionSeguros, zOPT_OperacionesSeguros_ClavePaginacion_ClaveOperacion)                    \
  /* PagosCriterioCaja */                                                                             \
  X(Texto, PagosCriterioCaja_IDFactura_IDEmisorFactura__NombreRazon)                                  \
  X(Texto, zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_NIF)                                      \
  X(Texto, zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_IDOtro_CodigoPais)                        \
  X(TIdentificacion, zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_IDOtro_IdType)                  \
  X(Texto, zOPT_PagosCriterioCaja_IDFactura_IDEmisorFactura_IDOtro_ID)                                \
  X(Texto, PagosCriterioCaja_IDFactura_NumSerieFacturaEmisor)                                         \
  X(Fecha, PagosCriterioCaja_IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy)                       \
  X(int16_t, zOPT_PagosCriterioCaja_ClavePaginacion)                                                  \
  /* FacturasInformadasCliente */                                                                     \
  X(Texto, zOPT_FacturasInformadasCliente_Cliente_NombreRazon)                                        \
  X(Texto, zOPT_FacturasInformadasCliente_Cliente_NIF)                                                \
  X(Texto, zOPT_FacturasInformadasCliente_NumSerieFacturaEmisor)                                      \
  X(EstadoCuadre, zOPT_FacturasInformadasCliente_EstadoCuadre)                                        \
  X(Fecha, zOPT_FacturasInformadasCliente_FechaExpedicion_Desde_dd_mm_yyyy)                           \
  X(Fecha, zOPT_FacturasInformadasCliente_FechaExpedicion_Hasta_dd_mm_yyyy)                           \
  X(Fecha, zOPT_FacturasInformadasCliente_FechaOperacion_Desde_dd_mm_yyyy)                            \
  X(Fecha, zOPT_FacturasInformadasCliente_FechaOperacion_Hasta_dd_mm_yyyy)                            \
  X(Texto, zOPT_FacturasInformadasCliente_ClavePaginacion_IDEmisorFactura_NombreRazon)                \
  X(Texto, zOPT_FacturasInformadasCliente_ClavePaginacion_IDEmisorFactura_NIF)                        \
  X(Texto, zOPT_FacturasInformadasCliente_ClavePaginacion_NumSerieFacturaEmisor)                      \
  X(Fecha, zOPT_FacturasInformadasCliente_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy)    \
  X(Texto, zOPT_FacturasInformadasCliente_ClavePaginacion_Cliente_NombreRazon)                        \
  X(Texto, zOPT_FacturasInformadasCliente_ClavePaginacion_Cliente_NIF)                                \
  /* FacturasInformadasProveedor */                                                                   \
  X(Texto, zOPT_FacturasInformadasProveedor_Proveedor_NombreRazon)                                    \
  X(Texto, zOPT_FacturasInformadasProveedor_Proveedor_NIF)                                            \
  X(Texto, zOPT_FacturasInformadasProveedor_NumSerieFacturaEmisor)                                    \
  X(EstadoCuadre, zOPT_FacturasInformadasProveedor_EstadoCuadre)                                      \
  X(Fecha, zOPT_FacturasInformadasProveedor_FechaExpedicion_Desde_dd_mm_yy)                           \
  X(Fecha, zOPT_FacturasInformadasProveedor_FechaExpedicion_Hasta_dd_mm_yy)                           \
  X(Fecha, zOPT_FacturasInformadasProveedor_FechaOperacion_Desde_dd_mm_yy)                            \
  X(Fecha, zOPT_FacturasInformadasProveedor_FechaOperacion_Hasta_dd_mm_yy)                            \
  X(Texto, zOPT_FacturasInformadasProveedor_ClavePaginacion_IDEmisorFactura_NombreRazon)              \
  X(Texto, zOPT_FacturasInformadasProveedor_ClavePaginacion_IDEmisorFactura_NIF)                      \
  X(Texto, zOPT_FacturasInformadasProveedor_ClavePaginacion_NumSerieFacturaEmisor)                    \
  X(Fecha, zOPT_FacturasInformadasProveedor_ClavePaginacion_FechaExpedicionFacturaEmisor_dd_mm_yyyy)  \
  /* FacturasInformadasAgrupadasCliente */                                                            \
  X(Texto, zOPT_FacturasInformadasAgrupadasCliente_NombreRazon)                                       \
  X(Texto, zOPT_FacturasInformadasAgrupadasCliente_NIF)                                               \
  X(EstadoCuadre, zOPT_FacturasInformadasAgrupadasCliente_EstadoCuadre)                               \
  /* FacturasInformadasAgrupadasProveedor */                                                          \
  X(Texto, zOPT_FacturasInformadasAgrupadasProveedor_Proveedor_NombreRazon)                           \
  X(Texto, zOPT_FacturasInformadasAgrupadasProveedor_Proveedor_NIF)                                   \
  X(EstadoCuadre, zOPT_FacturasInformadasAgrupadasProveedor_EstadoCuadre)

// Seis propiedades numeradas de 1 a 6 (una por línea de desglose).
#define VXSII_SEIS(X, tipo, nombre) \
  X(tipo, nombre##1) X(tipo, nombre##2) X(tipo, nombre##3) X(tipo, nombre##4) X(tipo, nombre##5) X(tipo, nombre##6)

// Las 97 propiedades de un registro de respuesta, todas texto salvo las dos marcas de tiempo.
#define VXSII_CAMPOS_ConsultasClass(X)                       \
  X(Texto, Ejercicio)                                        \
  X(Texto, Periodo)                                          \
  X(Texto, IndicadorPaginacion)                              \
  X(Texto, ResultadoConsulta)                                \
  X(Texto, NumSerieFacturaEmisor)                            \
  X(Texto, FechaExpedicionFacturaEmisor)                     \
  X(Texto, TipoFactura)                                      \
  X(Texto, ClaveRegimenEspecialOTrascendencia)               \
  X(Texto, ClaveRegimenEspecialOTrascendenciaAdicional1)     \
  X(Texto, ClaveRegimenEspecialOTrascendenciaAdicional2)     \
  X(Texto, ImporteTotal)                                     \
  X(Texto, DescripcionOperacion)                             \
  X(Texto, EmitidaPorTerceros)                               \
  X(Texto, VariosDestinatarios)                              \
  X(Texto, TipoNoExenta)                                     \
  X(Texto, CausaExencion)                                    \
  X(Texto, NombreRazon)                                      \
  X(Texto, Nif)                                              \
  X(Texto, NombreRazonContraparte)                           \
  X(Texto, NifContraparte)                                   \
  X(Texto, CSV)                                              \
  VXSII_SEIS(X, Texto, TipoImpositivo)                       \
  VXSII_SEIS(X, Texto, BaseImponible)                        \
  VXSII_SEIS(X, Texto, BaseImponibleExencion)                \
  VXSII_SEIS(X, Texto, CuotaRepercutida)                     \
  VXSII_SEIS(X, Texto, CuotaSoportada)                       \
  VXSII_SEIS(X, Texto, TipoRecargoEquivalencia)              \
  VXSII_SEIS(X, Texto, CuotaRecargoEquivalencia)             \
  VXSII_SEIS(X, Texto, CargaImpositivaImplicita)             \
  VXSII_SEIS(X, Texto, CuotaRecargoMinorista)                \
  VXSII_SEIS(X, Texto, PorcentCompensacionREAGYP)            \
  VXSII_SEIS(X, Texto, ImporteCompensacionREAGYP)            \
  X(Texto, ImportePorArticulos7_14_Otros)                    \
  X(Texto, ImportePorArticulos9_Otros)                       \
  X(Texto, ImporteTAIReglasLocalizacion)                     \
  X(Texto, Cobros)                                           \
  X(Texto, NIFPresentador)                                   \
  X(Fecha, TimestampPresentacion)                            \
  X(Fecha, TimestampUltimaModificacion)                      \
  X(Texto, EstadoRegistro)                                   \
  X(Texto, EstadoCuadre)                                     \
  X(Texto, TimestampEstadoCuadre)

// Holds the filters of one query, with one member per entry of VXSII_CAMPOS_DetalleConsultas.
// Dates are Fecha and the IdType fields are TIdentificacion. The
// Modificada/Modificado/RegistroModificado fields are FacturaModificada, the EstadoCuadre fields
// are EstadoCuadre and the ClaveOperacion fields are ClaveOperacionSeguros. The two CriterioCaja
// paging keys are plain int16_t, and everything else is Texto.
class DetalleConsultas final : public ObjetoLibreria {
public:
  // VB_CAMPO declares one member per list entry, in list order. For example, X(Fecha, Periodo)
  // would give a Fecha field named Periodo. VB_DEFINIR_REGISTRO in the .cpp expands the same list,
  // so the members and the registered table cannot be edited separately.
  VXSII_CAMPOS_DetalleConsultas(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// One record read from a response. Each VXSII_SEIS entry pastes the digits 1 to 6 onto its name:
// VXSII_SEIS(X, Texto, BaseImponible) yields BaseImponible1 through BaseImponible6. The eleven
// such groups supply 66 of the 97 members, with 21 single fields before them and 10 after.
// TimestampEstadoCuadre is declared Texto, unlike the two Fecha timestamps.
class ConsultasClass final : public ObjetoLibreria {
public:
  // VXSII_COLUMNAS, just below, builds a std::array of six pointers into one numbered group of a
  // given record. For example, VXSII_COLUMNAS(r, CuotaSoportada) points at r.CuotaSoportada1 to
  // r.CuotaSoportada6 in that order, so a loop over indices 0 to 5 walks the group. The pointers
  // stay valid only while r is alive.
  VXSII_CAMPOS_ConsultasClass(VB_CAMPO)
  VB_CLASE_DISPATCH
};

// Las seis propiedades numeradas de un registro (BaseImponible1…6), en orden, para recorrerlas.
#define VXSII_COLUMNAS(r, nombre)                                                                       \
  std::array<decltype(&(r).nombre##1), 6> {                                                            \
    &(r).nombre##1, &(r).nombre##2, &(r).nombre##3, &(r).nombre##4, &(r).nombre##5, &(r).nombre##6 \
  }

// Query writer and response reader. ToXML writes a query file without sending it.
// LeerPaginaRespuesta loads one response page, and ConsultarPaginaSiguiente sends the query for
// the next page, taking the same four key strings that ClaveRegistro holds. InformeConciliacion
// turns what was gathered into the final text. Resultados, Ilegibles and UltimaClave are object
// members shared by these stages rather than values passed between them.
class SiiConsultas final : public ConstructorMensaje {
public:
  // The base receives the member table of DetalleConsultas, not of this class, so the filter
  // record is the type the message builder works with. This class's own table (Info in the .cpp)
  // registers the methods, NodoInicial and the Progress event.
  SiiConsultas() : ConstructorMensaje(&DetalleConsultas::Info) {}

  // Escribe la consulta del tipo dado y devuelve la ruta del fichero; no envía nada.
  virtual vb::Variant ToXML(const std::string& RutaXML, int32_t TipodeConsultaOperacion, int32_t RegimenImpositivo = 0);
  // Leen la respuesta de una consulta de facturas emitidas o recibidas y devuelven el texto del
  // informe (vacío tras el listado).
  virtual std::string Leer_xml_Respuesta(const std::string& Elfichero, const std::string& ElPeriodo,
                                         const std::string& ElEjercicio, bool Visualizar = false);
  // Unlike Leer_xml_Respuesta, it also takes NIFEmisor and NombreEmpresa, the same inputs
  // ConsultarPaginaSiguiente needs to send a follow-up query. It also takes ConcatenarFraNIF,
  // which matches the flag of InformeConciliacion and Conciliar. TipodeEnvio arrives here as text,
  // while ConsultarPaginaSiguiente takes an int32_t tipo.
  virtual std::string Leer_xml_Respuesta_maximo_facturas(const std::string& Elfichero, const std::string& ElPeriodo,
                                                         const std::string& ElEjercicio, const std::string& NIFEmisor,
                                                         const std::string& NombreEmpresa, const std::string& TipodeEnvio,
                                                         bool Visualizar = false, bool ConcatenarFraNIF = false);

  // Lanza Progress(Percentage); lo que el observador haga con el valor no vuelve.
  void LanzarProgress(int32_t porcentaje);

  // Texto libre reducido al juego de caracteres de la Agencia, sin blancos a los lados (el mismo
  // de los constructores de mensajes).
  static std::string LimpiarTexto(std::string_view texto) { return VxSIIGCol::LimpiarTexto(texto); }
  // El mensaje de un tipo de consulta en el esquema de IVA o de IGIC; "" si el tipo no lo tiene.
  std::string TextoConsulta(int32_t tipo, bool iva);

  // Informe al final de la lectura: el listado (Visualizar) o la conciliación.
  std::string InformeConciliacion(const std::string& ElPeriodo, const std::string& Ejercicio, bool Visualizar,
                                  bool ConcatenarFraNIF);
  // Carga y recorre un fichero de respuesta; false si no se pudo leer (ya avisado).
  bool LeerPaginaRespuesta(const std::string& ruta);
  // Escribe y envía la consulta de la página siguiente; devuelve la ruta de la respuesta o "".
  std::string ConsultarPaginaSiguiente(const std::string& NIFEmisor, const std::string& NombreEmpresa,
                                       const std::string& ElEjercicio, const std::string& ElPeriodo,
                                       const std::string& fechaExpedicion, const std::string& nifEmisorFactura,
                                       const std::string& numSerie, const std::string& nombreEmisor, int32_t tipo);

  // Registro de la respuesta que no se pudo leer: ocupa su hueco en Resultados y el informe lo cuenta.
  struct RegistroIlegible {
    // This is the 1-based index of the placeholder in Resultados. An entry here and the
    // placeholder at that position describe the same record, so inserting into or removing from
    // Resultados without adjusting posicion breaks the link.
    long posicion = 0;  // en Resultados (desde 1)
    // These are the same four identification strings as in ClaveRegistro, but ordered numSerie,
    // nif, nombre, fecha instead of numSerie, fecha, nif, nombre. Copy between the two structs by
    // name, not by position.
    std::string numSerie, nif, nombre, fecha;  // lo que se pudo leer de su identificación
    // Reason text for the unreadable record, kept apart from its identification fields.
    std::string motivo;
  };
  // Clave de paginación del último registro leído, anulado o ilegible incluido.
  struct ClaveRegistro {
    // These hold the same four strings as the key parameters of ConsultarPaginaSiguiente, but
    // ordered differently. The fields run numSerie, fecha, nif, nombre, while the parameters run
    // fechaExpedicion, nifEmisorFactura, numSerie, nombreEmisor. All are std::string, so passing
    // them in field order would compile and still mix them up.
    std::string numSerie, fecha, nif, nombre;
  };

  // Also registered as the property NodoInicial in the .cpp, so a caller can set the prefix before
  // reading. Without an initializer it starts empty.
  std::string NodoInicial;      // prefijo del elemento que se examina al recorrer una respuesta
  // These are plain strings that start empty. They are distinct from the ElEjercicio and ElPeriodo
  // parameters the readers take.
  std::string EjercicioFichero;  // ejercicio y periodo de la carpeta del próximo fichero
  std::string PeriodoFichero;
  // Elements are either ConsultasClass records or placeholders for unreadable ones, so code
  // reading the collection must not treat every element as a ConsultasClass.
  Coleccion Resultados;          // registros de respuesta leídos (ConsultasClass o huecos)
  // Sparse companion to Resultados: one entry per placeholder, matched to it through posicion.
  std::vector<RegistroIlegible> Ilegibles;  // los huecos que son registros ilegibles
  // Annulled and unreadable records update the key too. The key for the next page therefore comes
  // from the last record in the response, whatever its state.
  ClaveRegistro UltimaClave;
  // Registered as the Progress event by EventoDe in the .cpp. LanzarProgress fires it with the
  // percentage as its single argument.
  vb::Evento Progress;

  // Declares the dispatch hook; its table is SiiConsultas::Info in the .cpp.
  VB_CLASE_DISPATCH

private:
  // Walks a parsed response element; NodoInicial supplies the prefix of the element it examines.
  void RecorrerRespuesta(const xml::Nodo& elemento);
  // The emitida flag tells issued records from received ones, the two kinds the public readers
  // handle.
  void LeerRegistro(const xml::Nodo& registro, bool emitida);
  // Takes a vb::Variant, which can carry either a ConsultasClass record or a placeholder into
  // Resultados.
  void AnadirResultado(vb::Variant v);
  // The reconciliation branch of InformeConciliacion. It receives ConcatenarFraNIF but not the
  // year.
  std::string Conciliar(const std::string& ElPeriodo, bool ConcatenarFraNIF);
  // The listing branch, taken when Visualizar is set. Unlike Conciliar, it receives the year but
  // not ConcatenarFraNIF.
  std::string Listar(const std::string& ElPeriodo, const std::string& Ejercicio);
  // Ruta que da ToXML a un fichero sin ruta (tipo 0 a 13 con constructor), con la hora de ahora.
  std::string RutaGenerada(int32_t tipo, bool iva);
};

}  // namespace VxSIIGCol
