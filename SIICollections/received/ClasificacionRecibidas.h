// Desglose de la fila de una recibida según la marca y la clase del tipo de la línea que la abrió:
// no sujeta, sujeta no exenta o exenta con su causa, y la cuota no deducible. Una variante para la
// empresa de IGIC (o foral) y otra para la de IVA; las dos acaban en la clasificación por clave.
#pragma once
#include "received/LectorRecibidas.h"

namespace recibidas {

// Empresa de IGIC (EsEmpresaIVA falso y régimen distinto de 1).
void ClasificacionTipoIgic(LecturaRecibidas& l);
// Empresa de IVA.
void MarcasLineaIva(LecturaRecibidas& l);

// Causa de exención de un código X0 a X8 (en mayúsculas), o "" si no tiene; para IVA o IGIC.
std::string CausaExencion(const std::string& codigo, bool igic);

}  // namespace recibidas
