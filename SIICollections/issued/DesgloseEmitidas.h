// Desglose de impuestos de una línea de factura emitida según su tipo de desglose: entrada exenta
// con su causa de exención, entrada no exenta con tipo, base, cuota y recargo, o importe no
// sujeto; con las comprobaciones de la clave de exención, de la inversión del sujeto pasivo y de
// los tipos antiguos de IVA e IGIC por año.
#pragma once
#include <string>

#include "issued/IncidenciasEmitidas.h"

class COLEMITIDAS;
class DETEMITIDAS;
class DETIVAIGIC;

void AsignarDesgloseEmitida(COLEMITIDAS& registro, DETEMITIDAS& desglose, const DETIVAIGIC& linea,
                            int32_t tipoDesglose, const std::string& claveOperacion, const std::string& clase,
                            const std::string& prefijo, ListasIncidencias& listas, std::string& incidencia,
                            double& cuotaTotal, double& baseExentaTotal);

// Causa de exención ("E1".."E8") de una entrada exenta del tipo 1, 5 o 9 y, si la hay, la
// incidencia "ERROR: " que la acompaña ("" si no). Lee la empresa y el régimen del programa.
struct CausaExencion {
  std::string causa;
  std::string error;
};
CausaExencion CausaExencionEmitida(int32_t tipoDesglose, const std::string& claveOperacion, const std::string& clase);
