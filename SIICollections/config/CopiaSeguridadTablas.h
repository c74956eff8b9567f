// Copias de seguridad automáticas de una tabla del anfitrión antes de un borrado o una reescritura
// masiva: un zip fechado con los ficheros ".VXD", ".VXW" y ".VXY" de la tabla en la carpeta
// "Copia Seguridad Automatica/" de la carpeta de datos base del anfitrión. Quien la pide sigue con
// su cambio pase lo que pase; la copia nunca toca la tabla (ni la borra tras un fallo).
#pragma once
#include <string>

namespace config {

inline constexpr const char* kCarpetaCopias = "Copia Seguridad Automatica/";

// Sello del nombre: día, mes, año de dos cifras, hora, minuto y segundo ("ddMMyyHHmmss"), así que
// dos copias de la misma tabla en minutos distintos nunca se llaman igual.
std::string SelloCopia();

// Hace la copia de la tabla "tabla" (nombre base sin extensión) que está en "carpeta" (con barra
// final) y devuelve la ruta del zip; "" si no se pudo (lo dice en una caja o, en desatendido, en
// el registro de la ejecución). Sólo entran los ficheros que existen en ese momento, leídos
// directamente de la tabla (nada de copias intermedias que puedan quedar viejas); el zip se
// escribe con otro nombre y sólo al acabar toma el suyo, y si ya hay uno con ese nombre (dos
// copias en el mismo segundo) el nuevo lleva detrás "-2", "-3"...
std::string CopiaSeguridadTabla(const std::string& tabla, const std::string& carpeta);

// Copia de la tabla antes de un cambio masivo (borrar o reescribir muchos registros); dice si el
// cambio puede seguir. Con la copia hecha, sí. Si no se pudo hacer, con usuario se le pregunta si
// hace el cambio sin copia (sólo un Sí sigue); en la ejecución desatendida el cambio no se hace y
// queda dicho en el registro de la ejecución.
bool CopiaAntesDeCambiar(const std::string& tabla, const std::string& carpeta);

}  // namespace config
