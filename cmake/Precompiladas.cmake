# Cabeceras precompiladas: la biblioteca estándar (y gtest en las pruebas) se analiza una vez por
# objetivo en vez de una vez por fichero. En las pruebas, que compilan sin optimizar, analizar gtest
# y la biblioteca estándar era la mayor parte del tiempo de cada fichero; la integración continua
# compila el código dos veces (Release y con sanitizadores) y el de fuzzing una tercera.
# Sólo cabeceras del sistema: las del proyecto cambian a menudo y recompilarían todo.
# Cada fichero sigue incluyendo lo que usa (con -DVXSII_PCH=OFF compila igual).
option(VXSII_PCH "Compila con cabeceras precompiladas (biblioteca estándar, gtest y Qt)" ON)

set(VXSII_PCH_ESTANDAR
  <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <ctime> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string>
  <string_view> <system_error> <unordered_map> <utility> <vector>)
set(VXSII_PCH_PRUEBAS ${VXSII_PCH_ESTANDAR} <gtest/gtest.h>)
set(VXSII_PCH_QT <QtWidgets>)

# Precompila en `objetivo` las cabeceras dadas (no hace nada con VXSII_PCH=OFF).
function(vxsii_precompilar objetivo)
  if(VXSII_PCH)
    target_precompile_headers(${objetivo} PRIVATE ${ARGN})
  endif()
endfunction()

# Usa en `objetivo` la cabecera precompilada de `donante`, compilado con las mismas opciones.
function(vxsii_precompilar_de objetivo donante)
  if(VXSII_PCH)
    target_precompile_headers(${objetivo} REUSE_FROM ${donante})
  endif()
endfunction()
