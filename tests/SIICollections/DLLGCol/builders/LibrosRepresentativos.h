// Cada libro de bienes de inversión, inmuebles adicionales, operaciones intracomunitarias, criterio
// de caja y operaciones anuales con registros representativos de sus caminos (NIF e IDOtro, con y
// sin opcionales), válidos en los dos regímenes donde el libro existe y aceptables por la agencia
// (NIF con su control, fechas pasadas). Los usan la prueba de esquemas y la de envío al simulador.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DLLGCol/builders/OperacionesAnuales.h"
#include "DLLGCol/builders/SiiAdicionalInmuebles.h"
#include "DLLGCol/builders/SiiBienesInversion.h"
#include "DLLGCol/builders/SiiCobrosCriterioCaja.h"
#include "DLLGCol/builders/SiiDetOperacionesIntra.h"
#include "DLLGCol/builders/SiiPagosCriterioCaja.h"
#include "OtrosLibrosPrueba.h"

namespace prueba {

// One entry per book for the schema and simulator tests; enIgic tells the schema test whether
// regime 2 must fail with errLlamadaNoValida instead of writing a message.
struct LibroRepresentativo {
  const char* nombre;
  bool enIgic;  // la Agencia Tributaria Canaria tiene el libro
  // Constructor con declarante y registros.
  std::function<std::shared_ptr<VxSIIGCol::ConstructorLibro>()> crear;
};

namespace representativos {

using namespace VxSIIGCol;

// Builds a fresh builder, sets the declarant, then adds each record wrapped in a Variant in vector
// order; an empty vector yields a builder with only the declarant.
template <class B, class D>
std::shared_ptr<B> Con(const std::vector<std::shared_ptr<D>>& registros) {
  auto b = std::make_shared<B>();
  Declarante(*b);
  for (const auto& r : registros) b->AñadirDetalle(vb::Variant(r));
  return b;
}

// Two records: the first identified by NIF with every optional field filled, the second a copy
// switched to an IDOtro passport from MA, with its own invoice number and asset.
inline std::shared_ptr<ConstructorLibro> BienesInversion() {
  auto nif = std::make_shared<DetalleBienesInversion>();
  nif->Ejercicio = "2025";
  nif->IDFactura_IdEmisorNombreRazonSocial = "Naves del Norte, S.A.";
  nif->IDFactura_IdEmisorNIF = kNifCliente;
  nif->IDFactura_NumSerieFacturaEmisor = "NV-2025-1";
  nif->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 2, 10);
  nif->BienesInversion_IdentificacionBien = "NAVE-1";
  nif->BienesInversion_FechaInicioUtilizacion_dd_mm_yyyy = vb::Fecha::Desde(2025, 3, 1);
  nif->BienesInversion_ProrrataAnualDefinitiva = 80;
  // The regularisation is given as text with a comma decimal and a minus sign, while the deduction
  // made below is a double.
  nif->zOPT_BienesInversion_RegularizacionAnualDeduccion = "-150,25";
  nif->zOPT_BienesInversion_IdentificacionEntrega = "E-1";
  nif->zOPT_BienesInversion_RegularizacionDeduccionEfectuada = 99.99;
  nif->zOPT_BienesInversion_Referencia_Externa = "R-1";
  nif->zOPT_BienesInversion_NumRegistroAcuerdoFacturacion = "AC1";
  nif->zOPT_BienesInversion_Entidad_Sucedida_Nombre = "Vieja, S.L.";
  nif->zOPT_BienesInversion_Entidad_Sucedida_Nif = kNifOtro;
  // The copy constructor carries over every field of the first record, including
  // IDFactura_IdEmisorNIF, so the copy holds both a NIF and an IDOtro.
  auto otro = std::make_shared<DetalleBienesInversion>(*nif);
  otro->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03;
  otro->zOPT_IDFactura_IdEmisor_Otro_CodigoPais = "MA";
  otro->IDFactura_IdEmisor_Otro_ID = "X1234567";
  otro->IDFactura_NumSerieFacturaEmisor = "NV-2025-2";
  otro->BienesInversion_IdentificacionBien = "TORNO";
  return Con<SiiBienesInversion>(std::vector{nif, otro});
}

// Two properties: A-1 in situation 01 with a cadastral reference, and A-2 in situation 03 with an
// empty reference.
inline std::shared_ptr<ConstructorLibro> AdicionalInmuebles() {
  std::vector<std::shared_ptr<DetalleAdicionalInmuebles>> r;
  // Iterates an initializer list of tuples, so the number and the reference are deduced as const
  // char* and assigned to the string fields.
  for (auto [numero, situacion, referencia] :
       {std::tuple{"A-1", TSituacion::Situacion_01, "9872023VH5797S0001WX"}, std::tuple{"A-2", TSituacion::Situacion_03, ""}}) {
    auto d = std::make_shared<DetalleAdicionalInmuebles>();
    d->IDFactura_IdEmisorNIF = kNifTitular;
    d->IDFactura_NumSerieFacturaEmisor = numero;
    d->IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2025, 4, 30);
    d->SituaciónInmueble = situacion;
    d->ReferenciaCatastral = referencia;
    r.push_back(d);
  }
  return Con<SiiAdicionalInmuebles>(r);
}

// Period 03 is why the schema test creates the folder carpetaSii + "03" before writing. The second
// record switches the counterparty to a German VAT IDOtro and adds the operation type, the term,
// the successor entity and the prior-registration flag.
inline std::shared_ptr<ConstructorLibro> OperacionesIntra() {
  auto nif = std::make_shared<DetalleDetIntrac>();
  nif->Ejercicio = "2025";
  nif->Periodo = "03";
  nif->IDFactura_IdEmisorNombreRazonSocial = "Empresa de Pruebas, S.L.";
  nif->IDFactura_IdEmisorNIF = kNifTitular;
  nif->IDFactura_NumSerieFacturaEmisor = "FI-1";
  nif->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 3, 12);
  nif->Contraparte_NombreRazon = "Cliente, S.A.";
  nif->Contraparte_Nif = kNifCliente;
  nif->OperacionesIntra_EstadoMiembro = "FR";
  nif->OperacionesIntra_DescripcionBienes = "Moldes";
  nif->OperacionesIntra_DireccionOperador = "Rue de la Paix 1, Paris";
  // The Contraparte_Nif copied from the first record stays set alongside the IDOtro fields.
  auto otro = std::make_shared<DetalleDetIntrac>(*nif);
  otro->IDFactura_NumSerieFacturaEmisor = "FI-2";
  otro->Contraparte_IdOtro_IdType = TIdentificacion::NIF_IVA_02;
  otro->Contraparte_IdOtro_CodigoPais = EstadosMiembros::DE_ALEMANIA;
  otro->Contraparte_IdOtro_ID = "DE123456789";
  otro->OperacionesIntra_TipoOperacion = TipoOperacionIntracomunitaria::B_EnvioRecepcion_Articulo9;
  otro->zOPT_OperacionesIntra_PlazoOperacion = "30";
  otro->zOPT_OperacionesIntra_Entidad_Sucedida_Nombre = "Vieja, S.L.";
  otro->zOPT_OperacionesIntra_Entidad_Sucedida_Nif = kNifOtro;
  otro->zOPT_OperacionesIntra_RegPrevioGGEEoREDEMEoCompetencia = TSioNo::Si;
  return Con<SiiDetOperacionesIntra>(std::vector{nif, otro});
}

// A single NIF-identified collection paid by transfer, dated after the invoice.
inline std::shared_ptr<ConstructorLibro> CobrosCriterioCaja() {
  auto d = std::make_shared<DetalleCobrosCriterioCaja>();
  d->IDFactura_IdEmisorNIF = kNifTitular;
  d->IDFactura_NumSerieFacturaEmisor = "E-1";
  d->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 2, 15);
  d->Cobros_Fecha_dd_mm_yyyy = vb::Fecha::Desde(2025, 2, 28);
  d->Cobros_Importe = 121;
  d->Cobros_Medio = MedioPago::Transferencia_01;
  d->Cobros_Cuenta_o_Medio = "ES9121000418450200051332";
  return Con<SiiCobrosCriterioCaja>(std::vector{d});
}

// The second payment copies the first and adds a passport IDOtro without a country code.
inline std::shared_ptr<ConstructorLibro> PagosCriterioCaja() {
  auto nif = std::make_shared<DetallePagosCriterioCaja>();
  nif->IDFactura_IdEmisorNombreRazonSocial = "Proveedor, S.A.";
  nif->IDFactura_IdEmisorNIF = kNifCliente;
  nif->IDFactura_NumSerieFacturaEmisor = "P-1";
  nif->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2025, 2, 15);
  nif->Pagos_Fecha_dd_mm_yyyy = vb::Fecha::Desde(2025, 3, 1);
  nif->Pagos_Importe = 60.5;
  nif->Pagos_Medio = MedioPago::Cheque_02;
  auto otro = std::make_shared<DetallePagosCriterioCaja>(*nif);
  otro->IDFactura_NumSerieFacturaEmisor = "P-2";
  otro->IDFactura_IdEmisor_Otro_IDType = TIdentificacion::PASAPORTE_03;
  otro->IDFactura_IdEmisor_Otro_ID = "MA77123";
  return Con<SiiPagosCriterioCaja>(std::vector{nif, otro});
}

// Contraparte con NIF, no censado e identificada en su país.
template <class D>
std::vector<std::shared_ptr<D>> PorContraparte(const std::function<void(D&, int)>& mas = {}) {
  // Three records per book: i=0 has a NIF and a successor entity; i=1 is not registered (07) in ES
  // with ID "ID1XYZ"; i=2 is a passport (03) from FR with ID "ID2XYZ". The totals are 6000, 6001
  // and 6002.
  std::vector<std::shared_ptr<D>> r;
  for (int i = 0; i < 3; ++i) {
    auto d = std::make_shared<D>();
    d->Ejercicio = "2025";
    d->Periodo = "0A";
    d->Contraparte_NombreRazon = "Contraparte " + std::to_string(i + 1);
    if (i == 0) {
      d->Contraparte_Nif = kNifCliente;
      d->zOPT_Entidad_Sucedida_Nombre = "Vieja, S.L.";
      d->zOPT_Entidad_Sucedida_Nif = kNifOtro;
    } else {
      d->zOPT_Contraparte_IdOtro_IdType = i == 1 ? TIdentificacion::NO_CENSADO_07 : TIdentificacion::PASAPORTE_03;
      d->zOPT_Contraparte_IdOtro_CodigoPais = i == 1 ? "ES" : "FR";
      d->zOPT_Contraparte_IdOtro_ID = "ID" + std::to_string(i) + "XYZ";
    }
    d->ImporteTotal = 6000 + i;
    // The callback runs after the defaults, so it can override any field. An empty std::function
    // is skipped.
    if (mas) mas(*d, i);
    r.push_back(d);
  }
  return r;
}

inline std::shared_ptr<ConstructorLibro> OpMetalicoAnual() {
  return Con<SiiOpMetalicoAnual>(PorContraparte<DetalleOpMetalicoAnual>());
}
inline std::shared_ptr<ConstructorLibro> OpSeguroAnual() {
  // The key alternates as i % 2, giving underlying values 0, 1, 0 across the three records, so
  // both values appear in one message.
  return Con<SiiOpSeguroAnual>(PorContraparte<DetalleOpSeguroAnual>([](DetalleOpSeguroAnual& d, int i) {
    d.ClaveOperacion = ClaveOperacionSeguros{i % 2};
  }));
}
inline std::shared_ptr<ConstructorLibro> OpAgenciasViajeAnual() {
  return Con<SiiOpAgenciasViajeAnual>(PorContraparte<DetalleOpAgenciasViajeAnual>());
}

}  // namespace representativos

// The table is a function-local static, built once on first call and then shared by reference. Its
// eight entries each point at one of the factories above.
inline const std::vector<LibroRepresentativo>& LibrosRepresentativos() {
  namespace r = representativos;
  // Only DetOperacionesIntra and OperacionesSeguro are marked false. For these two, writing in
  // regime 2 is expected to fail.
  static const std::vector<LibroRepresentativo> libros = {
      {"BienesInversion", true, r::BienesInversion},
      {"AdicionalInmuebles", true, r::AdicionalInmuebles},
      {"DetOperacionesIntra", false, r::OperacionesIntra},
      {"CobrosCriterioCaja", true, r::CobrosCriterioCaja},
      {"PagosCriterioCaja", true, r::PagosCriterioCaja},
      {"OperacionesMetalico", true, r::OpMetalicoAnual},
      {"OperacionesSeguro", false, r::OpSeguroAnual},
      {"OperacionesAgenciasViajes", true, r::OpAgenciasViajeAnual},
  };
  return libros;
}

}  // namespace prueba
