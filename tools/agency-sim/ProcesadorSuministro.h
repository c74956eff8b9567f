// El corazón del simulador: toma el cuerpo de una petición SOAP dirigida a un servicio, la valida
// contra el esquema, aplica las reglas y lo que ya está presentado, guarda el resultado y compone
// la respuesta por registro (o la falta SOAP del envío rechazado entero).
#pragma once
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "AlmacenAgencia.h"
#include "TablaServicios.h"
#include "ValidadorEsquemas.h"

typedef struct _xmlNode xmlNode;

namespace agencia {

struct ResultadoPeticion {
  int estadoHttp = 200;
  std::string cuerpo;
  std::string tipoContenido = "text/xml; charset=UTF-8";
};

using Reloj = std::function<std::chrono::system_clock::time_point()>;

class ProcesadorSuministro {
public:
  // `reloj` vacío: la hora del sistema.
  ProcesadorSuministro(const ValidadorEsquemas& validador, AlmacenAgencia& almacen, Reloj reloj = {});

  // `nifPresentador`: el NIF del certificado del cliente si lo tiene; vacío: el del titular.
  ResultadoPeticion Procesar(const Servicio& servicio, const std::string& cuerpo, const std::string& nifPresentador);

private:
  std::chrono::system_clock::time_point Ahora() const;

  const ValidadorEsquemas& validador_;
  AlmacenAgencia& almacen_;
  Reloj reloj_;
  std::mutex mutex_;  // un envío cada vez: el duplicado se decide sobre lo ya guardado
};

// Identificación de una persona como la guarda el almacén: el NIF, o país/tipo/ID.
std::string IdPersona(const xmlNode* persona);
// Identificación de una factura como la guarda el almacén (emisor|número|fecha), de un nodo que
// tiene IDEmisorFactura, NumSerieFacturaEmisor y FechaExpedicionFacturaEmisor.
std::string ClaveFactura(const xmlNode* idFactura);

// NIF y nombre del titular de una cabecera (Titular, TitularLRFE o TitularLRFR).
std::string NifTitular(const xmlNode* cabecera);
std::string NombreTitular(const xmlNode* cabecera);

// La petición cumple su esquema y su cabecera trae un titular con NIF válido; si no, la falta SOAP.
std::optional<ResultadoPeticion> ComprobarPeticion(const ValidadorEsquemas& validador, Regimen regimen, Esquema esquema,
                                                   xmlNode* peticion);

// Textos de las faltas de envío rechazado entero (la agencia los da con "Codigo[nnnn].").
std::string TextoFaltaEsquema(const std::string& detalle);

}  // namespace agencia
