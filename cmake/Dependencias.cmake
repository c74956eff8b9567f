# Dependencias del sistema (paquetes de Debian). Cada componente de platform/ enlaza sólo las suyas
# (CMakeLists.txt de la raíz); vxsii_deps las reúne todas para quien las quiera juntas.
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo cairo-pdf)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)

add_library(vxsii_deps INTERFACE)
target_link_libraries(vxsii_deps INTERFACE
  PkgConfig::SQLITE3 PkgConfig::LIBXML2 PkgConfig::CURL PkgConfig::PANGOCAIRO
  PkgConfig::XLSXWRITER PkgConfig::LIBZIP OpenSSL::SSL OpenSSL::Crypto
  nlohmann_json::nlohmann_json Threads::Threads)

if(VXSII_BUILD_UI)
  find_package(Qt6 COMPONENTS Widgets QUIET)
endif()
