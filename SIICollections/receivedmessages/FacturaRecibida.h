// Una factura recibida mientras se construye su registro DetalleRecibidas: la fila de la rejilla,
// el libro en el registro de la factura, los valores de la fila y lo que un paso deja al
// siguiente. Cada paso del registro (periodo, tipo, claves, descripción, desglose, cierre) es una
// función sobre esta estructura, así que se prueba sola con una fila y unas líneas de libro.
#pragma once
#include <cstdint>
#include <string>

#include "com/Dispatch.h"
#include "hosttable/HostTable.h"
#include "mainwindow/Rejilla.h"
#include "vb/VbError.h"

namespace recibidas {

// Los cuatro constructores: IVA o IGIC, del ejercicio o del anterior.
enum class Constructor { IVA, IVA_ANT, IGIC, IGIC_ANT };

inline bool EsIgic(Constructor c) { return c == Constructor::IGIC || c == Constructor::IGIC_ANT; }
inline bool EsAnterior(Constructor c) { return c == Constructor::IVA_ANT || c == Constructor::IGIC_ANT; }

// Pestañas de la ventana que cambian la selección de filas y de líneas.
constexpr int kPestanaPendientes = 0;
constexpr int kPestanaIncorrecto = 2;

struct FacturaRecibida {
  Constructor c;
  ventana::Rejilla& FX1;
  int fila;
  int pestana;                  // SSTab1.Tab
  hosttable::HostTable& libro;  // en el registro de la factura
  hosttable::HostTable& lineas;  // segundo manejador del mismo libro: las líneas de la factura
  vb::Dispatch& registro;        // el DetalleRecibidas de la librería
  vb::PasoAPaso& paso;           // manejador del constructor: informa y sigue con la sentencia siguiente

  // Valores de la fila (búsqueda en el libro).
  std::string periodo;       // columna 11 con "00"; vacío si la celda lo está
  int32_t tipoFactura = 0;   // TFactura de la columna 12
  std::string asiento;       // número de asiento con el que se buscó
  std::string fechaLibro;    // fecha del libro con la que se buscó

  // Lo que deja el desglose al cierre.
  double totalCompensacionREAGYP = 0;
  double cargaImplicitaUltimaLinea = 0;
  // Cuota (campo 17) y compensación del régimen agrario (campo 20.5) de las líneas del libro que
  // entran en el desglose, con su signo: lo que la columna 6 lleva cuando la escribió el lector.
  double cuotaLibro = 0;
  double compensacionLibro = 0;

  // Texto de una celda de la fila; "" para una columna que la rejilla no tiene (la de IVA tiene
  // 37 columnas y la de IGIC 44: nunca se lee fuera de la rejilla).
  std::string Celda(int col) const;
  std::string Campo(int16_t numero, int16_t sub = 0) { return libro.Field(numero, sub).ComoTexto(); }
  void Poner(const char* propiedad, const vb::Variant& valor) { registro.Escribir(propiedad, valor); }
  vb::Variant Leer(const char* propiedad) { return registro.Leer(propiedad); }
};

// Número con que empieza un texto (blancos delante, "." decimal); 0 si no empieza por uno.
double NumeroInicial(const std::string& texto);
// Campo numérico del libro: en blanco es 0; un texto que no es número es el error 13.
double NumeroCampo(const std::string& texto);
// Fecha de un texto leído día primero, sin hora; error 13 si no es una fecha.
vb::Fecha FechaDe(const std::string& texto);
// Clase de bien del artículo 25 (TipoBO25) de un campo "01".."05"; -1 para cualquier otro.
int TipoBienArticulo25(const std::string& campo);

// Identificación del proveedor, la misma para el emisor de la factura y para la contraparte, de
// las mismas columnas (15 "Tipo ID", 23 "Pais") y del NIF del libro: extranjera con un documento
// (03, 04, 06) o con un país que no es España; si no, el NIF español (07: no censado).
struct IdentificacionProveedor {
  bool extranjera = false;
  std::string pais;  // código del esquema (mayúsculas, "PT" por "PO"), vacío si no se sabe
  int32_t tipo = 2;  // TIdentificacion
  std::string nif;   // campo 3 recortado
};
IdentificacionProveedor IdentificarProveedor(FacturaRecibida& f);

// Pasos del registro de una factura, en el orden en que se dan.
void PeriodoEmisorFechas(FacturaRecibida& f);
void TipoYRectificacion(FacturaRecibida& f);
void ClavesTotalNumero(FacturaRecibida& f);
void DescripcionYMarcas(FacturaRecibida& f);
void SeleccionLineas(FacturaRecibida& f);
void DesgloseIva(FacturaRecibida& f);
void ContraparteYCuotaDeducible(FacturaRecibida& f);

// Todo el registro: los pasos de arriba en orden.
void LlenarRegistro(FacturaRecibida& f);

}  // namespace recibidas
