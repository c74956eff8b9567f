// Identificador único de registro ("ID SII": une una línea del libro de IVA/IGIC con su registro
// de la tabla de estado SII) y nombres de ficheros provisionales en la carpeta de trabajo.
#pragma once
#include <functional>
#include <string>

// Fecha y hora de ahora con el patrón "MMddhhmmssms" (mes, día, hora 0-23, minutos y segundos a
// dos cifras, y otra vez mes y segundos sin cero delante) seguida del contador del programa en
// cuatro cifras; el contador sube antes de cada identificador y vuelve a 0 al llegar a 9999.
// El argumento no se usa.
std::string GenerarIdUnico(const std::string& noUsado = {});

// Un identificador de GenerarIdUnico que no es ninguno de los que quien llama da por tomados (los de
// otras facturas de su lectura). El contador vuelve a empezar cada 9999 en un mismo segundo: una
// lectura que estrena más en un segundo repetía uno, y dos facturas salían con el mismo ID. Agotado
// el contador en ese segundo, se espera justo hasta el siguiente.
std::string GenerarIdUnicoLibre(const std::function<bool(const std::string&)>& tomado);

// Ruta en la carpeta de trabajo del anfitrión de un fichero "VM~" + "yyyyMMddhhmmssms" + ".TMP"
// que no existe en el momento de la llamada (no se crea).
std::string NombreFicheroTemporal();
