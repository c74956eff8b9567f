// Lado local de una conciliación: las facturas de un libro (emitidas o recibidas) y un periodo del
// libro de IVA/IGIC de la empresa abierta, cada una como DetalleConciliacion de la librería (con
// sus líneas por tipo) y como resumen IVA01COL en ColeccionIVA01. Las líneas con un tipo no
// válido van a "Errores Libro IVA IGIC.text", que se abre al acabar.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "com/Dispatch.h"

struct ConfiguracionTipos;

namespace conciliacion {

struct ParametrosLibro {
  std::string FiltroVxfile;    // sólo cuentan sus dos últimos caracteres: el periodo de la primera pasada
  std::string LetrasBuscadas;  // letras del campo 10 del libro que se concilia
  std::string ClavesOmitidas;  // clases de tipo que se dejan fuera, cada una entre "|"
  std::string PeriodoBuscado;  // periodo (dos cifras) de la segunda pasada
  bool ConcatenarFraNIF = false;  // la clave de la librería lleva "|" y el NIF
  // Emitidas: cada factura va con el número con que se presentó (el de su mensaje, también el de
  // un resumen de tiques), que es el que devuelve la Agencia.
  bool NumeroPresentado = false;
};

// Lo que pasa la conciliación para el libro (true emitidas), el régimen (1 IVA, 2 IGIC, otro) y
// el periodo de dos cifras.
ParametrosLibro ParametrosLibroConciliacion(bool emitidas, int32_t regimen, const std::string& periodo);

enum class FinColeccion {
  Completa,
  TipoEnBlanco,  // una línea con el tipo en blanco paró la lectura (ya avisada): no se debe conciliar
};

// Crea un objeto de la librería por su nombre programático (por omisión, CrearObjeto).
using CrearObjetoLibreria = std::function<std::shared_ptr<vb::Dispatch>(const std::string&)>;

// Lee el libro en sus dos pasadas y da de alta cada factura. "tipos": las listas de la ventana de
// configuración (la de excluidos); sin ellas la prueba de exclusión falla y la línea entra.
// Los errores se avisan (salvo en desatendido y la clave repetida) y se sigue.
FinColeccion CrearCollecionLibroIva(const ParametrosLibro& parametros, const ConfiguracionTipos* tipos,
                                    const CrearObjetoLibreria& crear = {});

}  // namespace conciliacion
