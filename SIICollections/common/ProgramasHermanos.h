// Arranque de los programas hermanos del paquete (el actualizador Novatar, la asistencia remota,
// las novedades): su ruta sale de un ajuste que la nombra o, si no lo hay, de la carpeta de
// instalación del anfitrión; se arrancan con un vector de argumentos, nunca con un intérprete.
#pragma once
#include <string>
#include <vector>

namespace ventana {

constexpr const char* kSeccionProgramas = "ProgramasHermanos";

// Ruta del programa: el ajuste con su nombre (sección "ProgramasHermanos", programa "SII") o la
// carpeta de instalación ("directory") seguida del nombre con ".exe", o sin la extensión si así
// no existe (en Linux los programas no la llevan). "" si no se encuentra.
std::string RutaProgramaHermano(const std::string& nombre);

// Lo arranca; si falta o no arranca lo dice con una caja clara (en desatendido, una línea en
// RegistroEjecucion) y devuelve false.
bool LanzarProgramaHermano(const std::string& nombre, const std::string& descripcion,
                           const std::vector<std::string>& argumentos);

}  // namespace ventana
