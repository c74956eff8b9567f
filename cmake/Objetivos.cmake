# Recoge las fuentes .cpp de una carpeta (y sus subcarpetas): cada concepto añade su pareja de
# ficheros sin tocar los CMakeLists.
function(vxsii_fuentes var carpeta)
  file(GLOB_RECURSE _f CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${carpeta}/*.cpp)
  set(${var} ${_f} PARENT_SCOPE)
endfunction()
