// Valores de registro que los esquemas de la Agencia acotan (NIF, ejercicio, periodo, país, tipo de
// identificación, medio de pago…) y los bloques que repiten los libros de bienes de inversión,
// operaciones intracomunitarias, criterio de caja, operaciones anuales e inmuebles adicionales.
// Un valor que el esquema rechazaría y que no se puede arreglar sin adivinar es un error del
// registro (ErrorValor), nunca un mensaje que la Agencia rechaza entero.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "DLLGCol/builders/EscritorXml.h"
#include "vb/Fecha.h"

namespace VxSIIGCol {

// NIF: nueve caracteres, letra + 7 cifras + letra, 8 cifras + letra o letra + 8 cifras.
const std::string& NifMensaje(const std::string& nif, std::string_view campo);
// Periodo "01" a "12", "1T" a "4T" o "0A".
const std::string& PeriodoMensaje(const std::string& periodo, std::string_view campo = "Periodo");
// Número y serie de la factura: de 1 a 60 caracteres.
const std::string& NumSerieMensaje(const std::string& numero, std::string_view campo);
// Código de país que admite el esquema (dos letras mayúsculas de su lista).
const std::string& PaisMensaje(const std::string& codigo, std::string_view campo);
// Tipo de identificación de IDOtro en dos cifras: "02" a "07"; la Agencia Tributaria Canaria no
// admite "02" (NIF-IVA).
std::string TipoIdMensaje(int32_t tipo, bool iva, std::string_view campo);
// Medio de cobro o pago en dos cifras, "01" a "05".
std::string MedioMensaje(int32_t medio, std::string_view campo);
// Importe de un texto (vacío o en blanco: 0) con como mucho doce cifras enteras.
std::string ImporteTextoMensaje(const std::string& texto, std::string_view campo);

// siiLR:IDFactura (12) con su sii:IDEmisorFactura (17) abierto: el emisor se escribe después (21).
void AbrirIDFactura(EscritorXml& x);
// Cierra el emisor y escribe NumSerieFacturaEmisor (limpio), FechaExpedicionFacturaEmisor (17) y el
// cierre de siiLR:IDFactura.
void CerrarIDFactura(EscritorXml& x, const std::string& numero, vb::Fecha fecha);

// Bloque PeriodoLiquidacion (13 / 12) con Ejercicio y Periodo (17), del espacio "prefijo".
void EscribirPeriodoLiquidacion(EscritorXml& x, std::string_view prefijo, const std::string& ejercicio,
                                const std::string& periodo);

// Sangrías del bloque IDOtro: el bloque, su CodigoPais y sus IDType e ID.
struct SangriasIdOtro {
  int bloque;
  int pais;
  int hojas;
};
// Bloque IDOtro del espacio "prefijo". El país sólo se escribe cuando no está vacío; la Agencia
// Tributaria Canaria lo exige. "campo" nombra el grupo de propiedades en los errores.
void EscribirIdOtro(EscritorXml& x, std::string_view prefijo, SangriasIdOtro s, const std::string& pais, int32_t tipo,
                    const std::string& id, bool iva, std::string_view campo);

// Bloque EntidadSucedida (etiqueta completa, con su prefijo) con NombreRazon y NIF del espacio
// "prefijo" a "sangriaHojas": el nombre tal como llega, el NIF comprobado.
void EscribirEntidadSucedida(EscritorXml& x, std::string_view etiqueta, int sangria, std::string_view prefijo,
                             int sangriaHojas, const std::string& nombre, const std::string& nif, std::string_view campo);

// Bloque sii:OperacionSujetaAIEM (16) de los mensajes de IGIC, sólo cuando la cuota no da "0".
void EscribirOperacionSujetaAiem(EscritorXml& x, double cuota);

}  // namespace VxSIIGCol
