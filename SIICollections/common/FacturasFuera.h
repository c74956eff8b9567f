// Facturas que quedan fuera del mensaje de su libro y libros que no se presentan, fuera de lo que
// cuentan los envíos: una factura que la Agencia no admitiría (un valor que su esquema rechaza) no
// detiene su libro; sale del mensaje, se marca y se dice, y el resto se presenta. La ejecución
// desatendida las cuenta en su código de salida y su registro las nombra.
#pragma once
#include <string>
#include <vector>

namespace sinpresentar {

// Qué es para la ejecución desatendida una factura leída que no va en el mensaje: la que el usuario
// ha de corregir en el libro es un fallo (código 6); la que espera su fecha (la Agencia rechaza hoy
// una factura posterior a hoy) y la que ya presentó otro libro, no.
enum class Apartada { ACorregir, EsperaSuFecha, PresentadaEnOtroLibro };

// Lo que dicen las incidencias de la lectura que no son para corregir: una factura posterior a hoy y
// una línea que pasa por alto porque otro libro presentó su factura.
inline constexpr const char* kFechaPosterior = "FECHA EMISIÓN SUPERIOR A LA FECHA ACTUAL";
inline constexpr const char* kPresentadaEnOtroLibro = "PRESENTADA EN OTRO LIBRO";
// El aviso de una lectura que se detuvo en el límite de facturas de una lectura.
inline constexpr const char* kLimiteAlcanzado = "SE HA ALCANZADO EL LÍMITE DE ";

// Una factura leída que no va en el mensaje: como la nombra la incidencia (cuenta, nombre, fecha y
// asiento; el número si se sabe) y sus motivos.
struct FacturaApartada {
  std::string libro, factura, cuenta, nombre, fecha, asiento;
  std::vector<std::string> motivos;
  Apartada clase = Apartada::ACorregir;
};

// La clase de una incidencia por su texto.
Apartada ClaseDeIncidencia(const std::string& mensaje);

// Texto del aviso de una lectura detenida en el límite ("tope") con "sinProcesar" facturas leídas del
// libro sin procesar.
std::string TextoLimiteAlcanzado(long tope, long sinProcesar);

// Las incidencias de la lectura de un libro, para la ejecución desatendida (con pantalla, no hace
// nada: están en el informe). "apartadas": las líneas de las listas cuyas facturas no van en el
// mensaje ("cuenta\tnombre\tfecha\torden\tasiento\tmensaje"); "resto": las demás listas, de las que
// sólo cuentan una factura que espera su fecha o que presentó otro libro y el aviso del límite.
// Cada factura queda una vez, con todos sus motivos.
void AnotarIncidenciasLectura(const std::string& libro, const std::string& apartadas, const std::string& resto = {});
// Una factura que no va en el mensaje, cuando quien la aparta la conoce.
void AnotarFacturaApartada(FacturaApartada factura);

// Texto de la incidencia de una factura que la Agencia no admitiría.
inline constexpr const char* kNoAdmitida = "ERROR GRAVE: LA AGENCIA NO ADMITE LA FACTURA, NO SE PRESENTA";
// Texto de la incidencia de una factura cuyo ID SII no se pudo escribir en el libro.
inline constexpr const char* kSinIdEnElLibro =
    "ERROR GRAVE: NO SE HA PODIDO ESCRIBIR EL ID SII EN EL LIBRO, LA FACTURA NO SE PRESENTA";

// Una factura del libro queda fuera de su mensaje por "motivo" ("la Agencia no la admitiría (…)"):
// cuenta y deja su línea (libro, factura y motivo) en el registro de la ejecución.
void AnotarFacturaFuera(const std::string& libro, const std::string& factura, const std::string& motivo);
// El mensaje de un libro que tenía facturas no se escribió o no se envió por "motivo".
void AnotarLibroSinPresentar(const std::string& libro, const std::string& motivo);
// Cuántas facturas quedaron fuera desde que empezó el proceso (o la última puesta a cero).
int FacturasFuera();

// Las facturas que quedaron fuera de la última generación, para quien la pidió con pantalla: una
// caja con la lista. Sin pantalla no hace nada (ya están en el registro de la ejecución).
void AvisarFacturasFuera(const std::string& libro, const std::string& lista, int cuantas);

}  // namespace sinpresentar
