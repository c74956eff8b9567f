// Tabla de envío de las agencias, copiada de la dirección SOAP de sus WSDL publicados.
#include "DLLGCol/transport/DireccionesAgencias.h"

#include "DLLGCol/transport/AjustesTransporte.h"
#include "hostutilities/HostUtilities.h"
#include "vb/Texto.h"

namespace VxSIIGCol {

namespace {

// Rutas por índice de envío: 0 emitidas, 1 recibidas, 2 bienes de inversión, 3 intracomunitarias,
// 4 cobros en metálico, 5 cobros de criterio de caja, 6 pagos, 7 inmuebles adicionales, 8 venta de
// bienes en consigna, 9 consulta de libros agrupados, 10 emitidas (el orden de las tablas que da
// el servicio de actualizaciones).
constexpr const char* kRutasAeat[11] = {
    "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP",  "/wlpl/SSII-FACT/ws/fr/SiiFactFRV1SOAP",
    "/wlpl/SSII-FACT/ws/bi/SiiFactBIV1SOAP",  "/wlpl/SSII-FACT/ws/oi/SiiFactOIV1SOAP",
    "/wlpl/SSII-FACT/ws/pm/SiiFactCMV1SOAP",  "/wlpl/SSII-FACT/ws/fe/SiiFactCOBV1SOAP",
    "/wlpl/SSII-FACT/ws/fr/SiiFactPAGV1SOAP", "/wlpl/SSII-FACT/ws/fe/SiiFactINMV1SOAP",
    "/wlpl/SSII-FACT/ws/vb/SiiFactVBV1SOAP",  "/wlpl/SSII-FACT/ws/llaa/SiiLLAAV1SOAP",
    "/wlpl/SSII-FACT/ws/fe/SiiFactFEV1SOAP",
};
// La Agencia Tributaria Canaria sólo publica emitidas y recibidas: los demás libros quedan sin
// dirección (su envío dice que falta) antes que mandarlos a un servicio supuesto.
constexpr const char* kRutasAtc[11] = {"SiiFactFEV1SOAP", "SiiFactFRV1SOAP", "", "", "", "", "", "", "", "", ""};

// Servidor de certificado personal o de representante (no el de sello).
constexpr const char* kAeatProduccion = "https://www1.agenciatributaria.gob.es";
constexpr const char* kAeatPruebas = "https://prewww1.aeat.es";
constexpr const char* kAtcProduccion = "https://sede.gobiernodecanarias.org/tributos/middleware/services/sii/";
constexpr const char* kAtcPruebas = "https://sede.gobiernodecanarias.org/tributos/middlewarecaut/services/sii/";

}  // namespace

bool EntornoDePruebas() {
  const std::string e = UtilidadesHost().GetSetting(kAjusteEntorno, kSeccionTransporte, "", kProgramaAjustes);
  return vb::IgualesSinMayusculas(vb::Trim(e), kEntornoPruebas);
}

std::string TablaPublicada(int32_t regimen, bool pruebas) {
  // El IVA foral tiene su propia agencia, que no publica aquí sus direcciones.
  if (regimen != 1 && regimen != 2) return {};
  const bool igic = regimen == 2;
  const std::string base = igic ? (pruebas ? kAtcPruebas : kAtcProduccion) : (pruebas ? kAeatPruebas : kAeatProduccion);
  std::string tabla;
  for (int i = 0; i < 11; ++i) {
    const std::string ruta = igic ? kRutasAtc[i] : kRutasAeat[i];
    tabla += (ruta.empty() ? std::string() : base + ruta) + "|";
  }
  return tabla;
}

}  // namespace VxSIIGCol
