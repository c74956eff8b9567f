# Comprueba con ldd qué librerías compartidas carga un binario al arrancar: falla si alguna casa con
# PROHIBIDAS (una expresión regular), p. ej. las de listados, hojas o archivos en un binario que
# no imprime. Sin libc en la salida, ldd no ha dicho nada útil y también falla.
#   cmake -DBINARIO=ruta -DPROHIBIDAS=regex -P LibreriasCargadas.cmake
execute_process(COMMAND ldd ${BINARIO} OUTPUT_VARIABLE salida ERROR_VARIABLE error RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT salida MATCHES "libc\\.so")
  message(FATAL_ERROR "ldd ${BINARIO} no pudo listar sus librerías: ${error}")
endif()
string(REGEX MATCHALL "[^\n\t ]*(${PROHIBIDAS})[^\n\t ]*" cargadas "${salida}")
if(cargadas)
  message(FATAL_ERROR "${BINARIO} carga ${cargadas}")
endif()
