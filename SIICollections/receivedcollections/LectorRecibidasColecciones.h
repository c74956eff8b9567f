// Lector de recibidas por colecciones: recorre las facturas del libro ya leídas en
// ColeccionLibroIVA y, línea a línea, hace en la rejilla lo mismo que el lector por rejilla (son
// sus pasos: admisión, importes, desglose, claves, ID SII, periodo y aviso de liquidados), y deja
// un COLRECIBIDAS por factura en ColeccionRecibidas con su identificación, fechas y rectificada.
#pragma once
#include <array>
#include <string>

#include "received/LectorRecibidas.h"
#include "vb/StringBuilder.h"

struct ConfiguracionTipos;

namespace recibidascol {

// La ventana vista por el lector y su orden: lo del lector por rejilla, el ancho de la ventana
// y el libro elegido (la disposición de la rejilla los lee).
class VentanaRecibidasCol : public recibidas::VentanaRecibidas {
public:
  virtual double AnchoVentana() const = 0;  // twips, en el momento
  virtual int LibroElegido() const = 0;     // índice de Libroregistro; 1 es "Recibidas"
};

// Acumuladores de incidencias de la lectura: 0 graves, 1 errores, 2 avisos (3 no lo usa).
using Acumuladores = std::array<vb::StringBuilder, 4>;

// Recorre ColeccionLibroIVA. Escribe desde la fila 1 (LecturaColeccionRecibidas) y la deja una
// pasada la última fila completa.
void CrearColeccionRecibidas(VentanaRecibidasCol& ventana, ConfiguracionTipos& tipos, Acumuladores& acumuladores);

// Tipo de factura de la columna 12 como número ("F1" 1 ... "F6" 11); 0 si no es ninguno.
int NumeroTipoFactura(const std::string& tipo);

}  // namespace recibidascol
