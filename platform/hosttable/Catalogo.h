// Catálogo de las tablas del anfitrión: el único sitio que conoce, por clase de tabla, cada campo
// (número, subíndice, nombre, clase de valor) y los índices con nombre. HostTable crea y abre los
// ficheros según este catálogo; las selecciones y órdenes buscan aquí los nombres de campo.
//
// Clases de campo y forma en que se leen (Field devuelve siempre texto, sin relleno):
//   texto  - tal como se escribió; se compara recortado y sin distinguir mayúsculas.
//   número - importe o porcentaje; se guarda como número y se lee con coma decimal ("1234,5").
//   fecha  - se guarda como día; se lee "dd/mm/yy" (o la forma del campo) y se compara como fecha.
//   hora   - hora del día; se lee "hh:mm:ss".
// Un número o fecha escrito con un texto que no se puede leer como tal se guarda y se lee tal cual
// (y sólo se compara como texto); un valor en blanco se lee "".
//
// Tablas (nombre de fichero: carpeta + nombre + número de empresa + ".vxd"; las globales sin número).
// Se marca * lo que usa el programa por nombre; el resto de nombres son de esta casa.
//
// iva01 (libro de IVA/IGIC, una línea por línea de impuesto):
//   1 CLIENTE/PROVEEDOR*  2 NOMBRE  3 N.I.F.*  5 FACTURA No.*  6 BASE IMPONIBLE (n)
//   7 TIPO IVA/IGIC*  8 ASIENTO (DOC) CONTABLE*  9 CUENTA IVA  10 S/R/T/C*  11 FECHA FACTURA (f)
//   12 NUMERO DE ORDEN  13 %IVA/IGIC* (n)  14 %RECARGO (n)  15 TOTAL (n)  16 PRORRATA
//   17 CUOTA IVA/IGIC* (n)  18 CUOTA RECARGO (n)  19 PUNTEO
//   20 grupo con subíndices: 0 PAIS, 1 FECHA GRABACION* (f), 2 CARGA IMPOSITIVA (n),
//      3 Cuota Recargo Minorista* (n), 4 %REAGYP (n), 5 IMPORTE REAGYP (n), 6 FACTURAS RESUMEN,
//      7 MARCA, 8 PAGO ANTICIPADO ART25, 9 TIPO BIEN ART25, 10 FECHA MF, 11 TIPO DOCUMENTO ART25,
//      12 NUMERO PROTOCOLO, 13 NOTARIO, 14 TIPO FACTURA SII
//   21 FECHA CONTABLE* (f)  22 REFERENCIA  23 CUOTA PRORRATA (n)  24 SERIE FACTURAS*
//   25 CLAVE OPERACION  26 FECHA COBRO  27 MEDIO COBRO  28 DESCRIPCION COBRO  29 RETENCION (n)
//   30 ESPECIAL  31 LIQUIDO (n)  32 ORIGEN PRORRATA  33 CODIGO SII  34 DESCRIPCION DOCUMENTO
//   35 ID SII*  36 FACTURA EXTEND*  37 FACTURA RECTIFICADA/DUA  38 PRESENTACION*  42 CUOTA IIEE (n)
//   97 MARCA 97  98 MARCA LINEA  99 MARCA 99 (marcas de la línea: 98 la del anfitrión, "X" ignorada
//   y "3" ya liquidada; 97 y 99 existen porque hay lectores que las consultan)
//   Los números 39-41 y 43-96 no existen.
// VXSII (estado SII, uno por documento): 1 NIF*  2 FECHA REGISTRO (texto: fecha de la rejilla o
//   ejercicio)  3 NOMBRE  4 FECHA OPERACION* (f)  5 BASE IMPONIBLE (n)  6 CUOTA (n)  7 TOTAL (n)
//   8 NUMERO FACTURA*  9 SERIE FACTURA*  10 TIPO COMUNICACION*  11 PERIODO*  12 TIPO FACTURA
//   13 TIPO RECTIFICATIVA  14 CLAVE REGISTRO*  15 TIPO ID  16 NO SUJETA  17 SUJETA NO EXENTA
//   18 SUJETA EXENTA  19 EMITIDA POR TERCEROS  20 MEDIO COBRO  21 PAIS  22 TIPO IDENTIFICACION
//   23 PAIS ID  24 TIPO ID CONTRAPARTE  25 TIPO OP. INTRAC.  26 CLAVE DECL. INTRAC.
//   27 ESTADO MIEMBRO  28 DESCRIPCION BIENES  29 DIRECCION OPERADOR  91 FECHA RESPUESTA (f)
//   92 ANULADA  93 CSV  94 CAUSA ESTADO*  95 ESTADO*  96 HISTORICO  97 NOTA ANULACION
//   98 LIBRO REGISTRO*  99 ID*.  Los números 30-90 no existen.
// vxtra (traza de auditoría, 25 campos seguidos; el visor no muestra los tres últimos):
//   1 fecha* (f)  2 hora (h)  3 Tabla*  4 Area  5 Descripcion  6 Texto  7-14 Campo n
//   15 Usuario  16 Equipo  17 MAC  18-24 Campo n  25 DateTimeStamp (n).
//   Índice con nombre DateTimeStampDESC: campo 25 descendente (a igual sello, el último primero).
// SIICG (ajustes, 5 campos): 1 CAMPO*  2 TIPO (n)  3 VALOR  4 VALOR TIPO  5 FECHA* (f, "dd/mm/yyyy").
// datos (clientes y proveedores, 30 campos): 1 CUENTA*  2 NOMBRE  3 N.I.F.*  4 DOMICILIO
//   5 CODIGO POSTAL  6 POBLACION  7 PROVINCIA  10 OTROS DATOS  15 PAIS  26 CRITERIO CAJA (n)
//   27 TIPO IDENTIFICACION; el resto Campo n.
// extra (diario, 20 campos): 1 Fecha* (f)  2 Cuenta*  3 Asiento*  4 Concepto  5 Lado ("2" haber)
//   6 Importe (n)  7 Contrapartida  8 Documento  20 Fecha Grabacion (f); el resto Campo n.
// PLANC (plan de cuentas, 30 campos): 1 Cuenta*  2 Nombre  14 NIF  28 CONTADO* (n); el resto Campo n.
// DATGL00 (datos globales de contrapartes, 82 campos): 2 NOMBRE  3 NIF*  4 DOMICILIO
//   5 CODIGO POSTAL  6 POBLACION  10 OTROS DATOS  15 PAIS  26 CRITERIO CAJA (n)  27 NOMBRE 2
//   28 DOMICILIO 2  29 DOMICILIO 3  77 TIPO IDENTIFICACION  82 NOMBRE COMPLETO; el resto Campo n.
// DatCg00 (configuración general, 40 campos): 1 TIPO LINEA*  37 CONFIGURACION; el resto Campo n.
// Model00 (modelos presentados, 10 campos): 1 TIPO LINEA*  2 NIF*  3 MODELO*  4 EJERCICIO*
//   5 PERIODO*  6 CONFIGURACION  9 ESTADO; el resto Campo n.
// Inmue00 (inmuebles, 6 campos): 1 NIF  2 REFERENCIA CATASTRAL  3 SITUACION  4 DIRECCION
//   5 MUNICIPIO  6 PROVINCIA.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hosttable {

enum class TipoTabla : int { Iva01, Vxsii, Vxtra, Siicg, Datos, Extra, Planc, Datgl00, DatCg00, Model00, Inmue00 };

// Códigos de FieldKind.
enum class ClaseCampo : int16_t { Texto = 1, Numero = 2, Fecha = 3, Hora = 4 };

struct CampoTabla {
  int16_t numero = 0;
  int16_t sub = 0;
  std::string nombre;
  ClaseCampo clase = ClaseCampo::Texto;
  bool indexado = false;  // lleva índice en el fichero (selecciones frecuentes)
  std::string formato;    // forma de lectura de fechas y horas
  int columna = 0;        // posición en la tabla del fichero (0-based)
};

struct ParteOrden {
  int columna = 0;
  bool descendente = false;
};

struct IndiceNombrado {
  std::string nombre;  // plegado
  std::vector<ParteOrden> partes;
};

class Disposicion {
public:
  TipoTabla tipo;
  std::string nombre;  // "iva01", "VXSII"…
  int version = 1;
  std::vector<CampoTabla> campos;  // ordenados por número y subíndice
  std::vector<IndiceNombrado> indices;
  // Tablas que guardan veredictos de la Agencia o marcas de presentación: cada confirmación llega
  // al disco antes de volver (synchronous=FULL); las demás pueden perder las últimas ante un corte.
  bool confirmacionCompleta = false;

  int16_t NumeroMaximo() const { return numeroMaximo_; }
  // nullptr si no existe.
  const CampoTabla* Campo(int16_t numero, int16_t sub) const;
  const CampoTabla* CampoPorNombre(std::string_view nombre) const;  // sin distinguir mayúsculas, recortado
  const IndiceNombrado* IndicePorNombre(std::string_view nombre) const;
  // Nombres en mayúsculas ASCII de más largo a más corto, con su columna (para el análisis de selecciones).
  const std::vector<std::pair<std::string, int>>& NombresPorLongitud() const { return porLongitud_; }
  static std::string NombreColumna(const CampoTabla& c);  // "c20_1"

  void Preparar();  // calcula columnas y búsquedas; comprueba nombres repetidos

private:
  int16_t numeroMaximo_ = 0;
  std::vector<std::vector<int>> porNumero_;  // número -> columnas por subíndice (-1 si no hay)
  std::unordered_map<std::string, int> porNombre_;
  std::vector<std::pair<std::string, int>> porLongitud_;
};

const Disposicion& DisposicionDe(TipoTabla tipo);
// Por el nombre de la clase de tabla ("iva01", "vxsii"…, sin distinguir mayúsculas).
std::optional<TipoTabla> TipoTablaDeNombre(std::string_view nombre);
const std::vector<TipoTabla>& TodosLosTipos();

// Mayúsculas ASCII de un nombre, recortado de blancos.
std::string NombrePlegado(std::string_view nombre);

}  // namespace hosttable
