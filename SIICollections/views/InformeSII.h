// Informe por NIF de un libro (emitidas o recibidas) entre dos periodos: base, cuota y total de
// lo aceptado por la Agencia, con la cuenta que da el libro, en listado o en hoja de cálculo.
// Sólo lee: no cambia la tabla de estados ni el libro.
#pragma once
#include <string>
#include <vector>

#include "hosttable/HostTable.h"

namespace vistas {

// Factura del libro: número extendido y cuenta de cliente o proveedor.
struct Facturas {
  std::string fraN;
  std::string CTA;
};

// Colección de facturas del libro de todo el programa (sólo crece).
void CargarFacturasInforme(hosttable::HostTable& libro);
std::string BuscarFacturaInforme(const std::string& numero);
void ReiniciarFacturasInforme();

struct LineaInforme {
  std::string cuenta, nombre, nif;
  double base = 0, cuota = 0, total = 0;
};
struct ResultadoInforme {
  std::vector<LineaInforme> lineas;
  double base = 0, cuota = 0, total = 0;  // del periodo, también de los NIF no listados
};
// Agrupa por NIF los registros del libro en los periodos; "1" en omitir deja fuera los
// aceptados con errores.
ResultadoInforme CalcularInforme(const std::string& desde, const std::string& hasta, const std::string& omitir,
                                 const std::string& libro);

void InformePeriodoSII(const std::string& libro);
// Listado del informe: salida 1 lo muestra; 99 lo escribe en PDF y devuelve la ruta.
std::string InformePeriodoPDF(const std::string& desde, const std::string& hasta, const std::string& omitir,
                              const std::string& libro, int salida = 1);
// Devuelve la ruta del fichero guardado.
std::string InformePeriodoExcel(const std::string& desde, const std::string& hasta, const std::string& omitir,
                                const std::string& libro);

}  // namespace vistas
