// Tabla de tipos impositivos del anfitrión (fichero "IVA03.VXF", común o de la empresa): su
// formato de registros fijos, la carga en las tablas del programa, las marcas de las listas de la
// ventana de configuración y el paso del código de dos caracteres de una línea del libro a índice.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Un registro del fichero de tipos: 33 bytes, sin cabecera; el registro n describe el tipo n.
struct RegistroTipoImpuesto {
  std::string Descripcion;  // bytes 0-20, tal como se leen (relleno incluido)
  std::string Clase;        // bytes 21-22, tal como se leen: blancos o NUL finales incluidos
  std::string Marca;        // bytes 23-24, ídem; cada lector los limpia antes de comparar
  float Porcentaje = 0;     // bytes 25-28, tipo en %, IEEE 754 simple, little-endian
  float Recargo = 0;        // bytes 29-32, recargo en %, ídem
};

constexpr int kBytesRegistroTipoImpuesto = 33;
constexpr long kMaximoTiposImpuesto = 300;  // registros que se leen; los demás se ignoran

// Código de tipo de una línea del libro -> índice de las tablas. "07" -> 7, "A0" -> 100,
// "U0" -> 300; longitud distinta de 2 -> 0. No comprueba el rango: "U1" o "a0" dan índices
// fuera de la tabla, que el acceso a las tablas rechaza con el error 9.
long IndiceTipoImpuesto(std::string_view codigo);
// Lo contrario: el código de dos caracteres del anfitrión para un índice de 1 a 300 ("03", "99",
// "A0" para 100, "L5" para 215, "U0" para 300); "" fuera de ese rango.
std::string CodigoTipoImpuesto(long indice);

// Ruta de un fichero de conceptos del anfitrión en la carpeta del ajuste "claveAjuste" (global),
// que repara si falta o no sirve. Nunca falla: siempre devuelve una ruta.
std::string RutaConceptos(const std::string& claveAjuste, const std::string& nombreFichero);

// Carga los registros 1 a 300 del fichero de tipos en TablaTiposImpuesto. Sin manejador propio:
// un fichero que no se puede abrir o leer lanza VbError y lo ya cargado se queda.
void CargarTiposIVA03();

struct ConfiguracionTipos;

// Selecciona la entrada "posicion" (desde 0) de la lista "lista" (3 o 4) de tiposigic.
using SeleccionarEntradaTipo = std::function<void(int lista, long posicion)>;
// Vuelve a leer el fichero, llena TablaClasesTipo y TablaMarcasTipo y marca en la lista 3 los
// tipos de marca "I" y en la lista 4 los de marca "P" (sólo añade marcas).
void MarcarTiposIVA03(const SeleccionarEntradaTipo& seleccionar);
// Lo mismo sobre las listas de la ventana de configuración (ConfiguracionTipos.h).
void MarcarTiposIVA03(ConfiguracionTipos& ventana);

// Formato del fichero, para la carga y para quien escribe un fichero de tipos (la instalación de
// demostración, las pruebas). Leer devuelve siempre 300 registros: los que faltan al final de
// un fichero más corto salen en blanco. Escribir pone registros[i] como registro i + 1.
std::vector<RegistroTipoImpuesto> LeerFicheroTiposImpuesto(const std::string& ruta);
void EscribirFicheroTiposImpuesto(const std::string& ruta, const std::vector<RegistroTipoImpuesto>& registros);
