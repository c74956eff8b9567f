// Lo que comparten los lectores de los libros por rejilla (operaciones intracomunitarias, cobros y
// pagos del criterio de caja): las tablas de la empresa que abren, la línea del libro que recorren,
// las líneas de incidencias y su listado, los importes de una factura y el alta de su ID SII en
// el libro. Cada lector abre sus tablas al empezar y las cierra al terminar.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

#include "hosttable/HostTable.h"

namespace ventana {
class FrmSII;
}

namespace otroslibros {

// Columnas de la rejilla que se leen y escriben por número.
enum ColumnaRejilla : int {
  kColNif = 1, kColFechaAsiento = 2, kColNombre = 3, kColFechaOperacion = 4, kColBase = 5, kColCuota = 6,
  kColTotal = 7, kColFactura = 8, kColSerie = 9, kColComunicacion = 10, kColPeriodo = 11, kColTipoFactura = 12,
  kColClaveRegimen = 14, kColTipoId = 15, kColMedioCobro = 20, kColPais = 21, kColPrefijo = 23, kColIdOtro = 24,
  kColTipoOperacion = 25, kColClaveDeclarado = 26, kColEstadoMiembro = 27, kColDescripcion = 28,
  kColDireccion = 29, kColId = 30, kColIdControl = 32,
};

// Texto de un campo (subíndice 0) tal como lo da la tabla.
std::string Campo(hosttable::HostTable& t, int16_t numero);
// El mismo, recortado.
std::string CampoRecortado(hosttable::HostTable& t, int16_t numero);

// Una línea del libro sigue pendiente si ni su ID SII ni, sin él, su id compuesto (asiento, fecha
// contable, cuenta, NIF y factura) tienen registro en la tabla de estado. Deja la tabla filtrada.
bool SinRegistroDeEstado(hosttable::HostTable& libro, hosttable::HostTable& estados);

// Línea de incidencia: campos 1, 2, 11, 12 y 8 tal como se leen y el mensaje, separados por TAB
// y con CR LF al final.
std::string LineaIncidencia(hosttable::HostTable& linea, const std::string& mensaje);

// Importe de la rejilla con separadores ("###,###,##0.00").
std::string FormatoImporte(double valor);

// Claves de factura ya tomadas en una lectura: una clave cuenta sólo si es igual a una entera.
class ClavesTomadas {
public:
  bool Contiene(const std::string& clave) const { return claves_.count(clave) > 0; }
  void Anadir(const std::string& clave) { claves_.insert(clave); }

private:
  std::unordered_set<std::string> claves_;
};

// Suma de base (campo 6), cuota (17) y total (15) de las líneas de la selección, desde la primera.
struct Importes {
  double base = 0, cuota = 0, total = 0;
};
Importes SumarImportes(hosttable::HostTable& libro2);

// Selección por cuenta, NIF y asiento (cada valor recortado) sobre el segundo manejador del libro.
hosttable::Filtro FiltroAsiento(const std::string& cuenta, const std::string& nif, const std::string& asiento);

// Escribe un ID SII nuevo en el campo 35 de las líneas de la factura (cuenta, NIF, asiento y
// número) que aún no tienen; lo devuelve. Dos facturas de un asiento nunca comparten ID, y el que
// ya tenga una línea no se pisa.
std::string AnotarIdSii(hosttable::HostTable& libro2, const std::string& cuenta, const std::string& nif,
                        const std::string& asiento, const std::string& factura);

// Fila de la rejilla que se escribe si cabe; false cuando la rejilla está llena (las líneas que no
// caben se dejan, sin ID SII, para una lectura siguiente).
bool CabeEnRejilla(const ventana::FrmSII& v, int32_t fila);

// Listado de incidencias de una lectura interactiva: dos veces, con el modo dado y con el 1.
void ImprimirIncidencias(const std::string& texto, int primerModo);

// Aviso de la rejilla llena: una línea al final del listado de incidencias.
std::string AvisoRejillaLlena(long sinLeer);

}  // namespace otroslibros
