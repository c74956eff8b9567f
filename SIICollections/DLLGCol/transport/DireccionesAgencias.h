// Direcciones publicadas por las agencias para sus servicios SII (las de sus WSDL): la tabla de
// envío de una instalación real cuando el servicio de actualizaciones no da otra.
#pragma once
#include <cstdint>
#include <string>

namespace VxSIIGCol {

// Entorno de las agencias: el de producción o el de pruebas (ajuste "Entorno" de la sección
// "Transporte": "Pruebas" elige el de pruebas; cualquier otro valor, producción).
inline constexpr const char* kAjusteEntorno = "Entorno";
inline constexpr const char* kEntornoPruebas = "Pruebas";
bool EntornoDePruebas();

// Texto de la tabla del régimen (1 IVA, 2 IGIC, otro: IVA foral), en la forma de los ficheros de
// direcciones: once entradas, cada una seguida de "|"; vacío si la agencia no publica ninguna.
std::string TablaPublicada(int32_t regimenImpositivo, bool pruebas);

}  // namespace VxSIIGCol
