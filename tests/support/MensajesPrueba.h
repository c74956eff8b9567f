// Mensajes de prueba escritos a mano, mínimos pero válidos para el esquema, de cada libro de alta y
// de baja para IVA (AEAT) e IGIC (ATC), y ayudas para leer las respuestas como las leen los
// lectores del programa (búsqueda de texto de la etiqueta con su prefijo). Quien lo usa enlaza
// vxsii_agency_lib (espacios de nombres de cada régimen).
#pragma once
#include <string>
#include <vector>

#include "TablaServicios.h"

namespace mensajes {

using agencia::Regimen;

// The holder NIF is the issuer in every own-invoice identifier and in each Cabecera, unless
// Operacion is given another titular.
inline const std::string kTitular = "B12345674";
inline const std::string kNifCliente = "A58818501";   // válido
inline const std::string kNifErroneo = "A58818502";   // carácter de control erróneo

// The defaults make one complete invoice, and tests change single fields, such as numSerie for
// several invoices or nifContraparte set to kNifErroneo. Amounts are strings placed verbatim in
// the XML, so their exact format is what the message carries.
struct Factura {
  std::string numSerie = "F-0001";
  std::string fecha = "15-03-2024";
  std::string nifContraparte = kNifCliente;
  std::string base = "100.00";
  std::string cuota = "21.00";
  std::string total = "121.00";
  std::string fechaRegContable = "20-03-2024";
};

// Wraps cuerpo in a SOAP envelope with an empty Header. Nothing is escaped, so cuerpo must already
// be well-formed XML.
inline std::string Sobre(const std::string& cuerpo) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
         "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/><soapenv:Body>" +
         cuerpo + "</soapenv:Body></soapenv:Envelope>";
}

// valor is inserted without escaping & or <, so only plain text values can be passed.
inline std::string Hoja(const std::string& nombre, const std::string& valor) {
  return "<" + nombre + ">" + valor + "</" + nombre + ">";
}

// Primer hijo de Body con sus declaraciones, la cabecera y los registros.
inline std::string Operacion(Regimen r, const std::string& elemento, const std::string& registros,
                             const std::string& tipoComunicacion, const std::string& titular = kTitular) {
  // suministroLR is bound to the siiLR prefix used by the operation and its records, and
  // informacion to the sii prefix of the shared types, both taken from the regime's table.
  const auto& ns = agencia::Espacios(r);
  // IDVersionSii is "1.1" for Regimen::Aeat and "1.0" otherwise. TipoComunicacion is left out when
  // empty, which is how the Baja builders and the payment and property books call this.
  std::string cab = "<sii:Cabecera>" + Hoja("sii:IDVersionSii", r == Regimen::Aeat ? "1.1" : "1.0") +
                    "<sii:Titular>" + Hoja("sii:NombreRazon", "EMPRESA DE PRUEBAS SL") + Hoja("sii:NIF", titular) +
                    "</sii:Titular>" + (tipoComunicacion.empty() ? "" : Hoja("sii:TipoComunicacion", tipoComunicacion)) +
                    "</sii:Cabecera>";
  // The namespaces are declared on the operation element itself. That keeps the first child of
  // Body valid when it is validated on its own.
  return Sobre("<siiLR:" + elemento + " xmlns:siiLR=\"" + ns.suministroLR + "\" xmlns:sii=\"" + ns.informacion + "\">" +
               cab + registros + "</siiLR:" + elemento + ">");
}

// Defaults to 2024 period 03; the investment-goods and per-counterparty books pass "0A" instead.
inline std::string Periodo(const std::string& ejercicio = "2024", const std::string& periodo = "03") {
  return "<sii:PeriodoLiquidacion>" + Hoja("sii:Ejercicio", ejercicio) + Hoja("sii:Periodo", periodo) +
         "</sii:PeriodoLiquidacion>";
}

// Invoice issued by the holder: the issuer is titular, and nifContraparte is not used here.
inline std::string IdFacturaPropia(const Factura& f, const std::string& titular = kTitular) {
  return "<siiLR:IDFactura><sii:IDEmisorFactura>" + Hoja("sii:NIF", titular) + "</sii:IDEmisorFactura>" +
         Hoja("sii:NumSerieFacturaEmisor", f.numSerie) + Hoja("sii:FechaExpedicionFacturaEmisor", f.fecha) +
         "</siiLR:IDFactura>";
}

// Invoice issued by a third party, whose NIF is nifContraparte. conNombre adds NombreRazon before
// the NIF; cancellations and the other books ask for it, while received-invoice registrations
// leave it out.
inline std::string IdFacturaTercero(const Factura& f, bool conNombre) {
  return "<siiLR:IDFactura><sii:IDEmisorFactura>" +
         (conNombre ? Hoja("sii:NombreRazon", "PROVEEDOR SA") : std::string()) + Hoja("sii:NIF", f.nifContraparte) +
         "</sii:IDEmisorFactura>" + Hoja("sii:NumSerieFacturaEmisor", f.numSerie) +
         Hoja("sii:FechaExpedicionFacturaEmisor", f.fecha) + "</siiLR:IDFactura>";
}

// elemento picks the tag: the sii:Contraparte default inside invoice details, or siiLR:Contraparte
// in the per-counterparty records.
inline std::string Contraparte(const std::string& nif, const std::string& elemento = "sii:Contraparte") {
  return "<" + elemento + ">" + Hoja("sii:NombreRazon", "CLIENTE SA") + Hoja("sii:NIF", nif) + "</" + elemento + ">";
}

// Builds one record per invoice inside a single operation; an empty vector gives a header with no
// records. The rate is fixed at 21.00, while base, cuota and total come from each Factura and are
// not checked against one another. tipo becomes the header's TipoComunicacion.
inline std::string Emitidas(Regimen r, const std::vector<Factura>& facturas, const std::string& tipo = "A0") {
  // Only the breakdown element names change between regimes; the rest of the record is identical.
  const std::string desglose = r == Regimen::Aeat ? "DesgloseIVA" : "DesgloseIGIC";
  const std::string detalle = r == Regimen::Aeat ? "DetalleIVA" : "DetalleIGIC";
  std::string regs;
  for (const Factura& f : facturas)
    regs += "<siiLR:RegistroLRFacturasEmitidas>" + Periodo() + IdFacturaPropia(f) + "<siiLR:FacturaExpedida>" +
            Hoja("sii:TipoFactura", "F1") + Hoja("sii:ClaveRegimenEspecialOTrascendencia", "01") +
            Hoja("sii:ImporteTotal", f.total) + Hoja("sii:DescripcionOperacion", "Venta de mercaderías") +
            Contraparte(f.nifContraparte) +
            "<sii:TipoDesglose><sii:DesgloseFactura><sii:Sujeta><sii:NoExenta>" + Hoja("sii:TipoNoExenta", "S1") +
            "<sii:" + desglose + "><sii:" + detalle + ">" + Hoja("sii:TipoImpositivo", "21.00") +
            Hoja("sii:BaseImponible", f.base) + Hoja("sii:CuotaRepercutida", f.cuota) + "</sii:" + detalle +
            "></sii:" + desglose + "></sii:NoExenta></sii:Sujeta></sii:DesgloseFactura></sii:TipoDesglose>" +
            "</siiLR:FacturaExpedida></siiLR:RegistroLRFacturasEmitidas>";
  return Operacion(r, "SuministroLRFacturasEmitidas", regs, tipo);
}

// Each cancellation record carries only the period and the invoice identifier, and the header has
// no TipoComunicacion.
inline std::string BajaEmitidas(Regimen r, const std::vector<Factura>& facturas) {
  std::string regs;
  for (const Factura& f : facturas)
    regs += "<siiLR:RegistroLRBajaExpedidas>" + Periodo() + IdFacturaPropia(f) + "</siiLR:RegistroLRBajaExpedidas>";
  return Operacion(r, "BajaLRFacturasEmitidas", regs, "");
}

// Here the breakdown comes before Contraparte, unlike in issued invoices, and is followed by
// FechaRegContable and a CuotaDeducible equal to cuota. TipoComunicacion is always "A0".
inline std::string Recibidas(Regimen r, const std::vector<Factura>& facturas) {
  const std::string desglose = r == Regimen::Aeat ? "DesgloseIVA" : "DesgloseIGIC";
  const std::string detalle = r == Regimen::Aeat ? "DetalleIVA" : "DetalleIGIC";
  std::string regs;
  for (const Factura& f : facturas)
    regs += "<siiLR:RegistroLRFacturasRecibidas>" + Periodo() + IdFacturaTercero(f, false) +
            "<siiLR:FacturaRecibida>" + Hoja("sii:TipoFactura", "F1") +
            Hoja("sii:ClaveRegimenEspecialOTrascendencia", "01") + Hoja("sii:ImporteTotal", f.total) +
            Hoja("sii:DescripcionOperacion", "Compra de material") + "<sii:DesgloseFactura><sii:" + desglose +
            "><sii:" + detalle + ">" + Hoja("sii:TipoImpositivo", "21.00") + Hoja("sii:BaseImponible", f.base) +
            Hoja("sii:CuotaSoportada", f.cuota) + "</sii:" + detalle + "></sii:" + desglose +
            "></sii:DesgloseFactura>" + Contraparte(f.nifContraparte) +
            Hoja("sii:FechaRegContable", f.fechaRegContable) + Hoja("sii:CuotaDeducible", f.cuota) +
            "</siiLR:FacturaRecibida></siiLR:RegistroLRFacturasRecibidas>";
  return Operacion(r, "SuministroLRFacturasRecibidas", regs, "A0");
}

// Uses the third-party identifier with the supplier name, unlike the received-invoice
// registration.
inline std::string BajaRecibidas(Regimen r, const std::vector<Factura>& facturas) {
  std::string regs;
  for (const Factura& f : facturas)
    regs += "<siiLR:RegistroLRBajaRecibidas>" + Periodo() + IdFacturaTercero(f, true) +
            "</siiLR:RegistroLRBajaRecibidas>";
  return Operacion(r, "BajaLRFacturasRecibidas", regs, "");
}

// Both forms use a default Factura and the same asset, so a cancellation matches the registration
// built for the same regime. The cancellation puts IdentificacionBien under siiLR directly; the
// registration puts it under BienesInversion with the sii prefix.
inline std::string BienesInversion(Regimen r, bool baja) {
  const Factura f;
  const std::string id = IdFacturaTercero(f, true);
  if (baja)
    return Operacion(r, "BajaLRBienesInversion",
                     "<siiLR:RegistroLRBajaBienesInversion>" + Periodo("2024", "0A") + id +
                         Hoja("siiLR:IdentificacionBien", "NAVE-1") + "</siiLR:RegistroLRBajaBienesInversion>",
                     "");
  return Operacion(r, "SuministroLRBienesInversion",
                   "<siiLR:RegistroLRBienesInversion>" + Periodo("2024", "0A") + id + "<siiLR:BienesInversion>" +
                       Hoja("sii:IdentificacionBien", "NAVE-1") + Hoja("sii:FechaInicioUtilizacion", "01-04-2024") +
                       Hoja("sii:ProrrataAnualDefinitiva", "100") +
                       "</siiLR:BienesInversion></siiLR:RegistroLRBienesInversion>",
                   "A0");
}

// Always built for Regimen::Aeat. The foreign counterparty is identified by IDOtro, with a country
// code and ID, instead of a NIF.
inline std::string Intracomunitarias(bool baja) {
  const Factura f;
  const std::string id = IdFacturaTercero(f, true);
  if (baja)
    return Operacion(Regimen::Aeat, "BajaLRDetOperacionIntracomunitaria",
                     "<siiLR:RegistroLRBajaDetOperacionIntracomunitaria>" + Periodo() + id +
                         "</siiLR:RegistroLRBajaDetOperacionIntracomunitaria>",
                     "");
  return Operacion(Regimen::Aeat, "SuministroLRDetOperacionIntracomunitaria",
                   "<siiLR:RegistroLRDetOperacionIntracomunitaria>" + Periodo() + id +
                       "<siiLR:Contraparte>" + Hoja("sii:NombreRazon", "CLIENTE SA") + "<sii:IDOtro>" +
                       Hoja("sii:CodigoPais", "FR") + Hoja("sii:IDType", "02") + Hoja("sii:ID", "FR12345678901") +
                       "</sii:IDOtro></siiLR:Contraparte><siiLR:OperacionIntracomunitaria>" +
                       Hoja("sii:TipoOperacion", "A") + Hoja("sii:ClaveDeclarado", "D") +
                       Hoja("sii:EstadoMiembro", "FR") + Hoja("sii:DescripcionBienes", "Maquinaria") +
                       Hoja("sii:DireccionOperador", "Rue de la Paix 1, Paris") +
                       "</siiLR:OperacionIntracomunitaria></siiLR:RegistroLRDetOperacionIntracomunitaria>",
                   "A0");
}

// Libros de contraparte y ejercicio: cobros en metálico, agencias de viajes y seguros.
inline std::string PorContraparte(Regimen r, const std::string& libro, const std::string& nif, bool baja,
                                  const std::string& claveOperacion = "") {
  // Record and operation names come from libro: "CobrosMetalico" with baja gives
  // RegistroLRBajaCobrosMetalico inside BajaLRCobrosMetalico, and without baja gives
  // RegistroLRCobrosMetalico inside SuministroLRCobrosMetalico.
  const std::string registro = baja ? "RegistroLRBaja" + libro : "RegistroLR" + libro;
  std::string cuerpo = "<siiLR:" + registro + ">" + Periodo("2024", "0A") + Contraparte(nif, "siiLR:Contraparte");
  // ClaveOperacion appears only when one is passed; ImporteTotal appears only in registrations.
  if (!claveOperacion.empty()) cuerpo += Hoja("siiLR:ClaveOperacion", claveOperacion);
  if (!baja) cuerpo += Hoja("siiLR:ImporteTotal", "7500.00");
  cuerpo += "</siiLR:" + registro + ">";
  return Operacion(r, (baja ? "BajaLR" : "SuministroLR") + libro, cuerpo, baja ? "" : "A0");
}

// nif lets a test send kNifErroneo as the counterparty, and baja turns the record into its
// cancellation.
inline std::string CobrosMetalico(Regimen r, const std::string& nif = kNifCliente, bool baja = false) {
  return PorContraparte(r, "CobrosMetalico", nif, baja);
}

// Cobros (emitidas) o pagos (recibidas) de criterio de caja sobre una factura.
inline std::string CobrosOPagos(Regimen r, bool cobros) {
  // uno names the record, the list and the item. With cobros it gives RegistroLRCobros,
  // siiLR:Cobros and sii:Cobro on an invoice the holder issued; otherwise it gives the Pago forms
  // on an invoice from a third party. Neither has a period or a TipoComunicacion.
  const Factura f;
  const std::string uno = cobros ? "Cobro" : "Pago";
  return Operacion(r, cobros ? "SuministroLRCobrosEmitidas" : "SuministroLRPagosRecibidas",
                   "<siiLR:RegistroLR" + uno + "s>" + (cobros ? IdFacturaPropia(f) : IdFacturaTercero(f, true)) +
                       "<siiLR:" + uno + "s><sii:" + uno + ">" + Hoja("sii:Fecha", "30-03-2024") +
                       Hoja("sii:Importe", "121.00") + Hoja("sii:Medio", "01") + "</sii:" + uno + "></siiLR:" + uno +
                       "s></siiLR:RegistroLR" + uno + "s>",
                   "");
}
inline std::string CobrosEmitidas(Regimen r) { return CobrosOPagos(r, true); }
inline std::string PagosRecibidas(Regimen r) { return CobrosOPagos(r, false); }

// One record with an own-invoice identifier and a single property, with no period and no
// TipoComunicacion; the content is the same for both regimes.
inline std::string Inmuebles(Regimen r) {
  const Factura f;
  return Operacion(r, "SuministroLRInmueblesAdicionales",
                   "<siiLR:RegistroLRInmueblesAdicionales>" + IdFacturaPropia(f) +
                       "<siiLR:DatosInmueble><siiLR:DetalleInmueble>" + Hoja("sii:SituacionInmueble", "1") +
                       Hoja("sii:ReferenciaCatastral", "9872023VH5797S0001WX") +
                       "</siiLR:DetalleInmueble></siiLR:DatosInmueble></siiLR:RegistroLRInmueblesAdicionales>",
                   "");
}

// Always built for Regimen::Aeat. Records are identified by ejercicio, period and IdRegistro
// rather than by an invoice, and a cancellation carries only that identifier. The registration
// record's tag name differs from the operation's name.
inline std::string VentaBienesConsigna(bool baja) {
  const std::string id = "<siiLR:IdRegistroDeclarado>" + Hoja("sii:Ejercicio", "2024") + Hoja("sii:Periodo", "03") +
                         Hoja("sii:IdRegistro", "VBC-1") + "</siiLR:IdRegistroDeclarado>";
  if (baja)
    return Operacion(Regimen::Aeat, "BajaLRVentaBienesConsigna",
                     "<siiLR:RegistroLRBajaVentaBienesConsigna>" + id + "</siiLR:RegistroLRBajaVentaBienesConsigna>",
                     "");
  return Operacion(Regimen::Aeat, "SuministroLRVentaBienesConsigna",
                   "<siiLR:RegistroLRDetOperacionIntracomunitariaVentasEnConsigna>" + Hoja("siiLR:ClaveDeclarante", "V") +
                       id + Hoja("siiLR:TipoOperacion", "01") + "<siiLR:OperacionIntracomunitaria>" +
                       "<sii:InfoExpedicionRecepcion>" + Hoja("sii:ValorBienes", "1000.00") +
                       Hoja("sii:EmPartida", "FR") + Hoja("sii:EmLlegada", "DE") +
                       Hoja("sii:FechaExpedicion", "01-03-2024") + Hoja("sii:FechaLlegada", "03-03-2024") +
                       Hoja("sii:Cantidad", "10") + Hoja("sii:DescripBienes", "Piezas") +
                       "</sii:InfoExpedicionRecepcion></siiLR:OperacionIntracomunitaria>"
                       "</siiLR:RegistroLRDetOperacionIntracomunitariaVentasEnConsigna>",
                   "A0");
}

// Valor de una etiqueta como lo cortan los lectores del programa: entre "<" + etiqueta + ">" y
// "</" + etiqueta, buscando sin distinguir mayúsculas. Vacío si falta alguna de las dos.
inline std::string ValorEtiqueta(const std::string& texto, const std::string& etiqueta) {
  // Only ASCII letters are changed, so both strings keep their length and a position found in t is
  // the same position in texto.
  auto mayus = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  };
  const std::string t = mayus(texto), e = mayus(etiqueta);
  // Takes the first occurrence of the name anywhere, and assumes rather than checks the < and >.
  // For texto "<sii:NIF>X</sii:NIF>" and etiqueta "sii:NIF" (7 characters), p1 is 1 and p2 is 11,
  // so the value starts at 9 and its length is 11-1-7-2 = 1, giving "X".
  const auto p1 = t.find(e);
  const auto p2 = t.find("/" + e);
  // A missing name or closing tag, or a closing tag too early to leave room for the opening one,
  // gives an empty string.
  if (p1 == std::string::npos || p2 == std::string::npos || p2 < p1 + e.size() + 1) return {};
  return texto.substr(p1 + e.size() + 1, p2 - p1 - e.size() - 2);
}

// Cuántas veces aparece `aguja` en `texto`.
inline int Apariciones(const std::string& texto, const std::string& aguja) {
  int n = 0;
  // Searching again from p + 1 also counts overlapping matches: "aa" occurs twice in "aaa".
  for (auto p = texto.find(aguja); p != std::string::npos; p = texto.find(aguja, p + 1)) ++n;
  return n;
}

}  // namespace mensajes
