// Lo que comparten los mensajes de cobros y de pagos del criterio de caja: cabecera sin tipo de
// comunicación, el cobro o pago de cada registro y la carpeta del mes de la última factura.
#pragma once
#include <string>
#include <string_view>

#include "DLLGCol/builders/ConstructorMensaje.h"

namespace VxSIIGCol {

// Sobre, envoltorio "elemento" (siiLR:SuministroLRCobrosEmitidas…) a 9 blancos y cabecera.
void AbrirCriterioCaja(EscritorXml& x, bool iva, SiiCabecera& emisor, std::string_view elemento);
void CerrarCriterioCaja(EscritorXml& x, std::string_view elemento);

// Bloque siiLR:Cobros/sii:Cobro o siiLR:Pagos/sii:Pago ("uno": "Cobro" o "Pago") con fecha,
// importe, medio y, si no está en blanco, la cuenta o medio usado.
void EscribirCobroPago(EscritorXml& x, std::string_view uno, vb::Fecha fecha, double importe, int32_t medio,
                       const std::string& cuenta, std::string_view prefijoCampos);

// Sin RutaXML: carpeta de trabajo + mes + separador (se crea); con RutaXML, la ruta entera.
DestinoMensaje DestinoCriterioCaja(const std::string& RutaXML, const std::string& mes);

// Mes de dos cifras de una fecha ("01" a "12").
std::string MesDosCifras(vb::Fecha fecha);

}  // namespace VxSIIGCol
