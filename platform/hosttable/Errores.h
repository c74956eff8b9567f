// Números de error de HostTable (VbError con origen "HostTable" y texto en español). Se toman los
// del tiempo de ejecución para los ficheros y los del motor de datos del original para el resto.
#pragma once

namespace hosttable {

enum : long {
  errNombreTabla = 52,          // ruta vacía o nombre no válido
  errTablaNoEncontrada = 53,    // el fichero de la tabla no existe
  errTablaYaExiste = 58,        // Crear sobre un fichero que ya existe
  errCarpetaNoEncontrada = 76,  // la carpeta de la tabla no existe
  errES = 57,                   // fallo de lectura o escritura del fichero
  errActualizarSinEdicion = 3020,  // Update o SetField sin AddNew ni Edit
  errSinRegistroActual = 3021,     // Edit o DeleteSelection sin registro actual
  errSoloLectura = 3027,           // el fichero no admite escritura
  errSintaxisSeleccion = 3075,     // expresión de selección mal formada
  errRegistroBorrado = 3167,       // el registro en edición ya no existe
  errTablaBloqueada = 3218,        // otro proceso o manejador tiene la tabla bloqueada
  errCampoInexistente = 3265,      // nombre o número de campo que la tabla no tiene
  errFormatoTabla = 3343,          // el fichero no es una tabla de esta clase o está dañado
  errTablaNoAbierta = 3420,        // llamada sobre un manejador sin tabla abierta
  errIndiceInexistente = 3800,     // nombre de índice que la tabla no tiene
};

inline constexpr const char* kOrigen = "HostTable";

}  // namespace hosttable
