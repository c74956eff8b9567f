// Registros de prueba de los libros de emitidas, recibidas y bajas como los llena el programa: todas
// las colecciones puestas (vacías o no), y líneas de desglose del programa creadas en una línea.
#pragma once
#include <memory>
#include <string>

#include "DLLGCol/builders/SiiBajas.h"
#include "DLLGCol/builders/SiiEmitidas.h"
#include "DLLGCol/builders/SiiRecibidas.h"
#include "issued/RegistrosDesglose.h"
#include "vb/Collection.h"

namespace prueba {

using namespace VxSIIGCol;

// Adds the object to the collection, wrapped in a Variant; if the pointer is still null it first
// creates an empty collection, so it also works on a field that was never set.
inline void Poner(vb::ColeccionPtr& c, std::shared_ptr<vb::Dispatch> o) {
  if (!c) c = vb::NuevaColeccion();
  c->Add(vb::Variant(std::move(o)));
}
// The lazy-collection overload adds straight through the collection's arrow operator and does no
// null check of its own.
inline void Poner(vb::ColeccionPerezosa& c, std::shared_ptr<vb::Dispatch> o) { c->Add(vb::Variant(std::move(o))); }

// Builds an issued invoice for period 03 of 2026 with fixed issuer, dates, counterparty and a
// total of 121. Only the series number changes, and it defaults to "F-0001".
inline std::shared_ptr<DetallesEmitidas> NuevaEmitida(const std::string& numero = "F-0001") {
  auto r = std::make_shared<DetallesEmitidas>();
  r->Ejercicio = "2026";
  r->Periodo = "03";
  r->IDFactura_IDEmisorFactura_NIF = "B12345674";
  r->IDFactura_NumSerieFacturaEmisor = numero;
  r->IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2026, 3, 2);
  r->TipoFactura = TFactura::F1_Factura;
  r->ClaveRegimenEspecialOTrascendencia = ClaveOperacion::Operacion_Regimen_Comun_Emitidas_01;
  r->ImporteTotal = 121;
  r->DescripcionOperacion = "Venta de mercaderías";
  r->Contraparte_NombreRazon = "Cliente & Cía";
  r->Contraparte_Nif = "A58818501";
  // Each breakdown collection is set to a new empty collection, so every collection on the record
  // exists even when it has no lines. Callers add lines afterwards with Poner.
  for (auto* c : {&r->ZOPT_DetallesInmuebles, &r->ZOPT_DatosArticulo25, &r->DetallesSujetaExenta,
                  &r->DetallesSujetaNoExenta, &r->DetallesPrestacionServiciosSujetaExenta,
                  &r->DetallesPrestacionServiciosSujetaNoExenta, &r->DetallesEntregaSujetaExenta,
                  &r->DetallesEntregaSujetaNoExenta})
    *c = vb::NuevaColeccion();
  return r;
}

// Exempt line for the invoice breakdown, holding the exemption cause and the base.
inline std::shared_ptr<DETEMSUJEX> ExentaFactura(const std::string& causa, double base) {
  auto l = std::make_shared<DETEMSUJEX>();
  l->DETEMSUJEX01DETALLEXENTACAUSAEXENCION = causa;
  l->DETEMSUJEX02DETALLEXENTABASEIMPONIBLE = base;
  return l;
}
// Non-exempt line for the invoice breakdown. The two equivalence-surcharge fields default to 0
// when the caller leaves them out.
inline std::shared_ptr<DETEMSUJNOEX> NoExentaFactura(const std::string& tipoNoExenta, double tipo, double base,
                                                     double cuota, double tipoRecargo = 0, double cuotaRecargo = 0) {
  auto l = std::make_shared<DETEMSUJNOEX>();
  l->DETEMSUJNOEX01TIPONOEXENTA = tipoNoExenta;
  l->DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = tipo;
  l->DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = base;
  l->DETEMSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = cuota;
  l->DETEMSUJNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA = tipoRecargo;
  l->DETEMSUJNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA = cuotaRecargo;
  return l;
}
// Exempt line for the services breakdown, with the same two fields as the invoice variant.
inline std::shared_ptr<DETEMPSSUEX> ExentaServicios(const std::string& causa, double base) {
  auto l = std::make_shared<DETEMPSSUEX>();
  l->DETEMPSSUEX01DETALLEEXENTACAUSAEXENCION = causa;
  l->DETEMPSSUEX02DETALLEEXENTABASEIMPONIBLE = base;
  return l;
}
// The non-exempt services line has only four fields: rate, base and output tax, with no surcharge.
inline std::shared_ptr<DETEMPSSUJNOEX> NoExentaServicios(const std::string& tipoNoExenta, double tipo, double base,
                                                         double cuota) {
  auto l = std::make_shared<DETEMPSSUJNOEX>();
  l->DETEMPSSUJNOEX01TIPONOEXENTA = tipoNoExenta;
  l->DETEMPSSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = tipo;
  l->DETEMPSSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = base;
  l->DETEMPSSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = cuota;
  return l;
}
// Exempt line for the deliveries breakdown, holding the cause and the base.
inline std::shared_ptr<DETEMENSUEX> ExentaEntrega(const std::string& causa, double base) {
  auto l = std::make_shared<DETEMENSUEX>();
  l->DETEMENSUEX01DETALLEEXENTACAUSAEXENCION = causa;
  l->DETEMENSUEX02DETALLEEXENTABASEIMPONIBLE = base;
  return l;
}
// Non-exempt deliveries line. Its surcharge rate and amount default to 0, as in the invoice
// variant.
inline std::shared_ptr<DETEMENSUNOEX> NoExentaEntrega(const std::string& tipoNoExenta, double tipo, double base,
                                                      double cuota, double tipoRecargo = 0, double cuotaRecargo = 0) {
  auto l = std::make_shared<DETEMENSUNOEX>();
  l->DETEMENSUNOEX01TIPONOEXENTA = tipoNoExenta;
  l->DETEMENSUNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = tipo;
  l->DETEMENSUNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = base;
  l->DETEMENSUNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = cuota;
  l->DETEMENSUNOEX05DESGLOSEIVATIPORECARGOEQUIVALENCIA = tipoRecargo;
  l->DETEMENSUNOEX06DESGLOSEIVACUOTARECARGOEQUIVALENCIA = cuotaRecargo;
  return l;
}
// Property line holding a situation code and a cadastral reference, both stored exactly as given.
inline std::shared_ptr<DETARRENDAMIENTO> Inmueble(int32_t situacion, const std::string& referencia) {
  auto l = std::make_shared<DETARRENDAMIENTO>();
  l->DETALLEINMUEBLESITUACIONINMUEBLE = situacion;
  l->DETALLEINMUEBLEREFERENCIACATASTRAL = referencia;
  return l;
}
// Only the advance payment and the asset type are required. The document type, protocol number and
// notary default to empty strings.
inline std::shared_ptr<DETDATOSART25> Articulo25(const std::string& pago, const std::string& tipoBien,
                                                 const std::string& tipoDoc = "", const std::string& protocolo = "",
                                                 const std::string& notario = "") {
  auto l = std::make_shared<DETDATOSART25>();
  l->DETALLEARTICULO2501PAGOANTICIPADOART25 = pago;
  l->DETALLEARTICULO2502TIPOBIENART25 = tipoBien;
  l->DETALLEARTICULO2503IDDOCUMENTORART25TIPODOCUMART25 = tipoDoc;
  l->DETALLEARTICULO2504IDDOCUMENTORART25NUMEROPROTOCOLO = protocolo;
  l->DETALLEARTICULO2505IDDOCUMENTORART25APELLIDOSNOMBRENOTARIO = notario;
  return l;
}

}  // namespace prueba

namespace prueba {

// A tax line takes rate, base and amount as given. NuevaRecibida uses LineaIva(21, 100, 21), and
// base 100 plus tax 21 matches its total of 121.
inline std::shared_ptr<DetalleIva> LineaIva(double tipo, double base, double cuota) {
  auto l = std::make_shared<DetalleIva>();
  l->TipoImpositivo = tipo;
  l->Base = base;
  l->Cuota = cuota;
  return l;
}

// Una factura recibida de un proveedor español con una línea al 21 %.
inline std::shared_ptr<DetalleRecibidas> NuevaRecibida(const std::string& numero = "P-0001", bool iva = true) {
  // When iva is false, only the invoice type changes, to its IGIC variant. Every other field is
  // the same in both cases.
  auto r = std::make_shared<DetalleRecibidas>();
  r->Ejercicio = "2026";
  r->Periodo = "03";
  r->IDFactura_IdEmisorNIF = "A58818501";
  r->IDFactura_NumSerieFacturaEmisor = numero;
  r->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2026, 3, 1);
  r->TipoFactura = iva ? TFactura::F1_Factura : TFactura::F1_IGIC_Factura;
  r->ClaveRegimenEspecial = ClaveRegimenRecibidas::Operacion_regimen_comun_01;
  r->ImporteTotal = 121;
  r->DescripcionOperacion = "Compra de género";
  r->Contraparte_NombreRazon = "Proveedor & Hijos SL";
  r->Contraparte_Nif = "A58818501";
  r->FechaContable = vb::Fecha::Desde(2026, 3, 4);
  r->Cuotadeducible = 21;
  r->zOPT_Tipo_Bien_Art_25 = TipoBO25(2);  // sin datos del artículo 25
  // Both collections are created empty before the single 21 % line is added, so DetallesdeIVA_SP
  // exists but holds no lines.
  r->DetallesdeIVA = vb::NuevaColeccion();
  r->DetallesdeIVA_SP = vb::NuevaColeccion();
  Poner(r->DetallesdeIVA, LineaIva(21, 100, 21));
  return r;
}

}  // namespace prueba
