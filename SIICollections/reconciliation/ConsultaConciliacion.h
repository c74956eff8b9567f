// Consulta a la Agencia de lo que tiene de un libro (emitidas o recibidas) y un periodo, para
// conciliarlo, y el progreso de la lectura de su respuesta.
#pragma once
#include <cstdint>
#include <string>

#include "reconciliation/ColeccionLibroConciliacion.h"

namespace conciliacion {

// Lo que el usuario escribe en la ventana para la consulta.
struct FiltrosConsulta {
  std::string libro;          // "Libro": "Emitidas" o "Recibidas" (sin distinguir mayúsculas ni blancos)
  std::string fechaFactura;   // "Fecha Factura" (opcional)
  std::string nifEmisor;      // "NIF Emisor" de la clave de paginación (opcional)
  std::string facturaEmisor;  // "N Factura Emisor" de la clave de paginación
};

// Escribe el mensaje de la consulta con la librería y deja su ruta en RutaXmlGenerado. True sólo
// si hay mensaje nuevo que enviar: con otro libro, o si la librería no lo escribe, RutaXmlGenerado
// queda vacía (nunca se envía el de una orden anterior). Cada error se avisa (salvo en
// desatendido) y se sigue.
bool Consultar_Hacienda(const FiltrosConsulta& filtros, const std::string& Periodo, const std::string& ejercicio,
                        const CrearObjetoLibreria& crear = {});

// Rótulo de progreso de la lectura de la respuesta; también dibuja el indicador (0 a 100).
std::string Respxml_1_progress(int32_t percentage);

}  // namespace conciliacion
