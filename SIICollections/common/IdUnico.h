// Identificador único de registro ("ID SII": une una línea del libro de IVA/IGIC con su registro
// de la tabla de estado SII) y nombres de ficheros provisionales en la carpeta de trabajo.
#pragma once
#include <string>

// Fecha y hora de ahora con el patrón "MMddhhmmssms" (mes, día, hora 0-23, minutos y segundos a
// dos cifras, y otra vez mes y segundos sin cero delante) seguida del contador del programa en
// cuatro cifras; el contador sube antes de cada identificador y vuelve a 0 al llegar a 9999.
// El argumento no se usa.
std::string GenerarIdUnico(const std::string& noUsado = {});

// Ruta en la carpeta de trabajo del anfitrión de un fichero "VM~" + "yyyyMMddhhmmssms" + ".TMP"
// que no existe en el momento de la llamada (no se crea).
std::string NombreFicheroTemporal();
