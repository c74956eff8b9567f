// Lo que comparten los lectores de los libros por rejilla (operaciones intracomunitarias, cobros y
// pagos del criterio de caja): las tablas de la empresa que abren, la línea del libro que recorren,
// las líneas de incidencias y su listado, los importes de una factura y el alta de su ID SII en
// el libro. Cada lector abre sus tablas al empezar y las cierra al terminar.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

#include "host/IdentidadFactura.h"
#include "hosttable/HostTable.h"
#include "vb/Fecha.h"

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

// Una línea sin ID SII sigue pendiente si su id compuesto (asiento, fecha contable, cuenta, NIF y
// factura) no tiene registro en la tabla de estado. Deja la tabla filtrada.
bool SinRegistroDeEstado(hosttable::HostTable& libro, hosttable::HostTable& estados);

// Línea de incidencia: campos 1, 2, 11, 12 y 8 tal como se leen y el mensaje, separados por TAB
// y con CR LF al final.
std::string LineaIncidencia(hosttable::HostTable& linea, const std::string& mensaje);

// Incidencias de la fecha de expedición de la línea (campo 11, si es una fecha), añadidas al texto.
// true si es posterior a ahora: la Agencia rechazaría la factura, así que espera sin fila (ni ID
// nuevo) a la lectura en que llegue su fecha, como en los libros de emitidas y recibidas.
bool IncidenciasFechaExpedicion(hosttable::HostTable& linea, const vb::Fecha& ahora, std::string& incidencias);

// Importe de la rejilla con separadores ("###,###,##0.00").
std::string FormatoImporte(double valor);

// Facturas ya tomadas en una lectura, por la clave de su identidad.
class ClavesTomadas {
public:
  bool Contiene(const std::string& clave) const { return claves_.count(clave) > 0; }
  void Anadir(const std::string& clave) { claves_.insert(clave); }

private:
  std::unordered_set<std::string> claves_;
};

// Suma de base (campo 6), cuota (17) y total (15) de las líneas de la factura.
struct Importes {
  double base = 0, cuota = 0, total = 0;
};
Importes SumarImportes(hosttable::HostTable& libro2, const libroiva::FacturaReunida& f);

// Número con que se presenta la factura de la línea: el mismo que le da su libro, el de emitidas o
// el de recibidas según la letra de la línea (campo 10).
std::string NumeroPresentado(hosttable::HostTable& linea);

// El ID SII de una factura al leerla. Todas sus líneas llevan uno, el suyo: uno que lleve también
// otra factura (un asiento copiado con su campo 35) es de la primera que su registro de estado
// describe, o sin registro de la primera del libro; uno cuyo registro de estado es de otra factura
// no es de nadie. La factura se queda el primero de los suyos que sea suyo; sin ninguno, estrena
// uno. Un registro de estado describe la factura si tiene su NIF y uno de sus números.
struct IdDeFactura {
  std::string id;           // vacío: estrena uno al escribir su fila
  bool registrada = false;  // su registro de estado la describe: ya no está pendiente
};
// f: las líneas de la factura de la línea actual. Una factura registrada con alguna línea sin su ID
// (vacía o con otro) lo recibe en ellas aquí; una pendiente, al escribir su fila (AnotarIdSii).
IdDeFactura IdSiiDeFactura(hosttable::HostTable& linea, const libroiva::FacturaReunida& f, hosttable::HostTable& libro2,
                           hosttable::HostTable& estados);
// Escribe el ID (uno nuevo si está vacío) en las líneas de la factura que no lo llevan; lo devuelve.
std::string AnotarIdSii(hosttable::HostTable& libro2, const libroiva::FacturaReunida& f, const std::string& id);

// Las líneas de la factura de la línea actual en todo el libro (de cualquier tipo), por el
// segundo manejador.
libroiva::FacturaReunida LineasDeLaFactura(hosttable::HostTable& linea, hosttable::HostTable& libro2);

// Fila de la rejilla que se escribe si cabe; false cuando la rejilla está llena (las líneas que no
// caben se dejan, sin ID SII, para una lectura siguiente).
bool CabeEnRejilla(const ventana::FrmSII& v, int32_t fila);

// Listado de incidencias de una lectura interactiva: dos veces, con el modo dado y con el 1.
void ImprimirIncidencias(const std::string& texto, int primerModo);

// Aviso de la rejilla llena: una línea al final del listado de incidencias.
std::string AvisoRejillaLlena(long sinLeer);

}  // namespace otroslibros
