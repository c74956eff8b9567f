// Registros de una factura recibida del lector por colecciones: COLRECIBIDAS (los datos SII de
// la factura) y DETRECIBIDAS (una línea de IVA/IGIC). El lector deja un COLRECIBIDAS por factura
// en ColeccionRecibidas (Programa), la colección de los pendientes; nombres, orden y tipos de los
// campos son contrato: se leen y escriben por nombre.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "com/Miembros.h"

// Una factura recibida: 54 campos; las dos colecciones de líneas van entre el 40 y el 41.
#define VXSII_CAMPOS_COLRECIBIDAS(X)                                                 \
  X(int32_t, COLREC00ESTADOFACTURA)                                                  \
  X(std::string, COLREC01PeriodoLiquidacion_Ejercicio)                               \
  X(std::string, COLREC02PeriodoLiquidacion_Periodo)                                 \
  X(std::string, COLREC03IDFactura_IdEmisorNIF)                                      \
  X(std::string, COLREC04zOPT_IDFactura_IdEmisor_Otro_CodigoPais)                    \
  X(std::string, COLREC05IDFactura_IdEmisor_Otro_IDType)                             \
  X(std::string, COLREC06IDFactura_IdEmisor_Otro_ID)                                 \
  X(std::string, COLREC07IDFactura_NumSerieFacturaEmisor) /* clave en la colección */ \
  X(std::string, COLREC08zOP_IDFactura_NumSerieFacturaEmisorResumenFin)              \
  X(vb::Fecha, COLREC09IDFactura_FechaExpedicion_dd_mm_yyyy)                         \
  X(std::string, COLREC10TipoFactura)                                                \
  X(std::string, COLREC11zOPT_TipoRectificativa)                                     \
  X(std::string, COLREC12zOPT_FACT_Agrupadas_NumSerie)                               \
  X(vb::Fecha, COLREC13zOPT_FACT_Agrupadas_FechaExpedicion_dd_mm_yyyy)               \
  X(std::string, COLREC14zOPT_FACT_Rectificadas_NumSerie)                            \
  X(vb::Fecha, COLREC15zOPT_FACT_Rectificadas_FechaExpedicion_dd_mm_yyyy)            \
  X(double, COLREC16zOPT_Importe_Rectificadas_BASE)                                  \
  X(double, COLREC17zOPT_Importe_Rectificadas_CUOTA)                                 \
  X(double, COLREC18zOPT_Importe_Rectificadas_RECARGO)                               \
  X(double, COLREC19zopt_Importe_Rectificadas_IGIC_Carga_Impositiva_Implicita_Rectificada) \
  X(std::string, COLREC20zOPT_FechaOperacion_dd_mm_yyyy)                             \
  X(std::string, COLREC21ClaveRegimenEspecial)                                       \
  X(std::string, COLREC22zOPT_ClaveRegimenEspecial1)                                 \
  X(std::string, COLREC23zOPT_ClaveRegimenEspecial2)                                 \
  X(std::string, COLREC24zOPT_Numero_Registro_Acuerdo_Facturacion)                   \
  X(double, COLREC25ImporteTotal)                                                    \
  X(double, COLREC26zOPT_Base_Imponible_Coste)                                       \
  X(std::string, COLREC27DescripcionOperacion)                                       \
  X(std::string, COLREC28zOPT_Referencia_Externa)                                    \
  X(std::string, COLREC29zOPT_Factura_Simplificada_7_2)                              \
  X(std::string, COLREC30zopt_Factura_Exenta)                                        \
  X(std::string, COLREC31zopt_Factura_NoSujetaParte)                                 \
  X(std::string, COLREC32zOPT_Entidad_Sucedida_Nombre)                               \
  X(std::string, COLREC33zOPT_Entidad_Sucedida_Nif)                                  \
  X(std::string, COLREC34zOPT_RegPrevioGGEEoREDEMEoCompetencia)                      \
  X(std::string, COLREC35zOPT_Macrodato)                                             \
  X(std::string, COLREC36zOPT_Pago_Anticipado_Art_25)                                \
  X(std::string, COLREC37zOPT_Tipo_Bien_Art_25)                                      \
  X(std::string, COLREC38zOPT_Tipo_Docum_Art_25)                                     \
  X(std::string, COLREC39zOPT_Numero_Protocolo_Art_25)                               \
  X(std::string, COLREC40zOPT_Apellidos_Nombre_Notario_Art_25)                       \
  X(vb::ColeccionPtr, COLRECIBIDASDetallesdeIVA_SP) /* Nothing: el lector no pone líneas */ \
  X(vb::ColeccionPtr, COLRECIBIDASDetallesdeIVA)                                     \
  X(std::string, COLREC41Contraparte_NombreRazon)                                    \
  X(std::string, COLREC42zOPT_Contraparte_NIF_Representante)                         \
  X(std::string, COLREC43Contraparte_Nif)                                            \
  X(std::string, COLREC44zOPT_Contraparte_IdOtro_CodigoPais)                         \
  X(std::string, COLREC45zOPT_Contraparte_IdOtro_IdType)                             \
  X(std::string, COLREC46zOPT_Contraparte_IdOtro_ID)                                 \
  X(vb::Fecha, COLREC47FechaContable)                                                \
  X(double, COLREC48Cuotadeducible)                                                  \
  X(bool, COLREC49EsInversionSujetoPasivo)                                           \
  X(std::string, COLREC50BiendeinversionMarca)                                       \
  X(std::string, COLREC51IDSii) /* el IDSII de la factura tal como la leyó el libro */

// Una línea de IVA/IGIC de una recibida: las propiedades de la línea de la librería, que el
// programa no incluye (la carga por su nombre con dlopen).
#define VXSII_CAMPOS_DETRECIBIDAS(X)      \
  X(double, TipoImpositivo)               \
  X(double, Base)                         \
  X(double, Cuota)                        \
  X(double, TipoRE)                       \
  X(double, CuotaRe)                      \
  X(double, PorcentREAGYP)                \
  X(double, ImporteREAGYP)                \
  X(double, CargaImpositivaImplicita)     \
  X(double, CuotaRecargoMinorista)        \
  X(std::string, zOPT_Cuenta_IVA_Velmorix)

class COLRECIBIDAS final : public vb::Dispatch {
public:
  VXSII_CAMPOS_COLRECIBIDAS(VB_CAMPO)

  // Añade "registro" al final de ColeccionRecibidas (creada si no existe) bajo "clave"; el
  // objeto sobre el que se llama no cuenta. Una clave ya guardada (sin distinguir mayúsculas) es
  // el error 457 y el registro no entra.
  void COLRECADDRECIBIDA(const std::shared_ptr<COLRECIBIDAS>& registro, const std::string& clave);

  VB_CLASE_DISPATCH
};

class DETRECIBIDAS final : public vb::Dispatch {
public:
  VXSII_CAMPOS_DETRECIBIDAS(VB_CAMPO)
  VB_CLASE_DISPATCH
};

namespace recibidascol {

// ColeccionRecibidas del programa; creada vacía en el primer uso.
vb::Collection& ColeccionRecibidas();
// Número de registros pendientes (la crea si no existe).
long PendientesRecibidas();
// La suelta: la siguiente lectura empieza de una vacía.
void SoltarColeccionRecibidas();

}  // namespace recibidascol
