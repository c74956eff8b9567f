// Registros de mensaje de los bancos: N facturas emitidas o recibidas como las llena el programa
// (sólo se crean las colecciones de desglose que llevan líneas), las mismas en cada ejecución. Se
// crean en la reserva de objetos, como los crean la fábrica de la librería y el programa.
#pragma once
#include <cstdio>
#include <memory>

#include "DLLGCol/builders/SiiEmitidas.h"
#include "DLLGCol/builders/SiiRecibidas.h"
#include "issued/RegistrosDesglose.h"
#include "vb/ReservaObjetos.h"

namespace banco {

using namespace VxSIIGCol;

// Both generators call this first, so every message carries the same declarant name and NIF.
inline void Declarante(SiiCabecera& e) {
  e.SiiNombreRazon = "EMPRESA DEMO SL";
  e.SiiNIF = "B12345674";
}

// Wraps a freshly reserved record as a Variant holding a Dispatch object, which is the form that
// the collections' Add and AñadirDetalle take.
inline vb::Variant Objeto(std::shared_ptr<vb::Dispatch> o) { return vb::Variant(std::move(o)); }

// Builds n issued invoices whose values depend only on i, so each run yields the same message. The
// base cycles through 100..999 as 100 + i % 900 (i = 905 gives 105), the total is base × 1.21, and
// the only breakdown line is a non-exempt one at 21% with quota base × 0.21; i = 42 is numbered
// A-000042.
inline void Emitidas(SiiEmitidas& libro, int n) {
  Declarante(*libro.Emisor());
  char texto[64];
  for (int i = 0; i < n; ++i) {
    const double base = 100 + i % 900;
    auto r = vb::Nuevo<DetallesEmitidas>();
    r->Ejercicio = "2026";
    r->Periodo = "03";
    r->IDFactura_IDEmisorFactura_NIF = "B12345674";
    std::snprintf(texto, sizeof texto, "A-%06d", i);
    r->IDFactura_NumSerieFacturaEmisor = texto;
    r->IDFactura_FechaExpedicionFacturaEmisor_dd_mm_yyyy = vb::Fecha::Desde(2026, 3, 5);
    r->TipoFactura = TFactura::F1_Factura;
    r->ClaveRegimenEspecialOTrascendencia = ClaveOperacion::Operacion_Regimen_Comun_Emitidas_01;
    r->ImporteTotal = base * 1.21;
    std::snprintf(texto, sizeof texto, "VENTAS FACTURA A-%06d", i);
    r->DescripcionOperacion = texto;
    std::snprintf(texto, sizeof texto, "CLIENTE %d SL", i);
    r->Contraparte_NombreRazon = texto;
    r->Contraparte_Nif = "12345678Z";
    auto l = vb::Nuevo<DETEMSUJNOEX>();
    l->DETEMSUJNOEX01TIPONOEXENTA = "S1";
    l->DETEMSUJNOEX02DESGLOSEIMPUESTOTIPOIMPOSITIVO = 21;
    l->DETEMSUJNOEX03DESGLOSEIMPUESTOBASEIMPONIBLE = base;
    l->DETEMSUJNOEX04DESGLOSEIMPUESTOCUOTAREPERCUTIDA = base * 0.21;
    r->DetallesSujetaNoExenta->Add(Objeto(l));
    libro.AñadirDetalle(Objeto(r));
  }
}

// Received counterpart of Emitidas, with the same base cycle. Each invoice gets a supplier NIF and
// an accounting date of 4 March. Its deductible quota equals the quota of its single DetalleIva
// line (base × 0.21). i = 7 is numbered P-000007.
inline void Recibidas(SiiRecibidas& libro, int n) {
  Declarante(*libro.Emisor());
  char texto[64];
  for (int i = 0; i < n; ++i) {
    const double base = 100 + i % 900;
    auto r = vb::Nuevo<DetalleRecibidas>();
    r->Ejercicio = "2026";
    r->Periodo = "03";
    r->IDFactura_IdEmisorNIF = "A58818501";
    std::snprintf(texto, sizeof texto, "P-%06d", i);
    r->IDFactura_NumSerieFacturaEmisor = texto;
    r->IDFactura_FechaExpedicion_dd_mm_yyyy = vb::Fecha::Desde(2026, 3, 1);
    r->TipoFactura = TFactura::F1_Factura;
    r->ClaveRegimenEspecial = ClaveRegimenRecibidas::Operacion_regimen_comun_01;
    r->ImporteTotal = base * 1.21;
    std::snprintf(texto, sizeof texto, "COMPRAS FACTURA P-%06d", i);
    r->DescripcionOperacion = texto;
    std::snprintf(texto, sizeof texto, "PROVEEDOR %d SL", i);
    r->Contraparte_NombreRazon = texto;
    r->Contraparte_Nif = "A58818501";
    r->FechaContable = vb::Fecha::Desde(2026, 3, 4);
    r->Cuotadeducible = base * 0.21;
    r->zOPT_Tipo_Bien_Art_25 = TipoBO25(2);
    auto l = vb::Nuevo<DetalleIva>();
    l->TipoImpositivo = 21;
    l->Base = base;
    l->Cuota = base * 0.21;
    r->DetallesdeIVA->Add(Objeto(l));
    libro.AñadirDetalle(Objeto(r));
  }
}

}  // namespace banco
