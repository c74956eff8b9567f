// Clasificación de las facturas del libro (ColeccionLibroIVA) en registros de emitidas
// (ColeccionEmitidas): identificación, reglas SII de cada línea en orden fijo, incidencias con su
// nivel y cierre de cada factura; al final, el informe de incidencias.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "issued/IncidenciasEmitidas.h"

class COLEMITIDAS;

// Valores de trabajo de una factura que la clasificación vuelve a poner a cero antes de cada una.
struct DatosFactura {
  std::string claveOperacion, segundaClave;  // de la línea en curso (al acabar, de la última)
  int32_t nivel = 0;                          // nivel que devuelven las comprobaciones de campos
  std::string incidencia;                     // texto de la última incidencia
  std::string prefijo;                        // columnas de informe de la línea en curso
  std::string nombre, pais, tipoId;           // contraparte
  std::string clave1, clave2, clave3;         // claves de régimen de la factura
  std::string lineaClave1, lineaClave2, lineaClave3;  // las de la línea (las adicionales pasan a la siguiente)
  double total = 0, baseTotal = 0, cuotaDeducible = 0, baseExenta = 0, reservado = 0;
  bool clienteContado = false, marcaCliente = false, tipoIdAsignado = false;
};

// Vuelve los valores de trabajo a su estado inicial.
void LimpiarDatosFactura(DatosFactura& datos);

// Alta de un registro en ColeccionEmitidas (creada al primer uso); una clave repetida (sin
// distinguir mayúsculas) es el error 457 para quien llama.
void COLEMADDEMITIDA(const std::shared_ptr<COLEMITIDAS>& registro, const std::string& clave);

// Clasifica ColeccionLibroIVA en ColeccionEmitidas (hasta MaximoEmitidas registros) y presenta
// el informe de incidencias. Un fallo al clasificar una factura queda como incidencia grave de
// esa factura y la clasificación sigue con la siguiente.
void CrearColeccionEmitidas(ListasIncidencias& listas);
