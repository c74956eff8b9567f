#!/usr/bin/env bash
# Instala lo necesario, compila y pasa todas las pruebas. Con VXSII_SANITIZE=1 compila además con
# AddressSanitizer y UndefinedBehaviorSanitizer en Debug y pasa las pruebas otra vez.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs="$(nproc)"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"

# Las pruebas pasan el doble en paralelo que núcleos hay: las de extremo a extremo pasan buena parte
# de su tiempo esperando (al simulador, a la red, a un plazo agotado) sin usar el procesador.
pruebas_a_la_vez=$((jobs * 2))

BUILD_TYPE=Release ./scripts/build.sh build -DVXSII_BUILD_TESTS=ON -DVXSII_BUILD_BENCH=ON
(cd build && ctest --output-on-failure -j "$pruebas_a_la_vez" --timeout 600)

if [ "${VXSII_SANITIZE:-0}" = "1" ]; then
  # Con sanitizadores, sólo las pruebas unitarias: las de extremo a extremo pasan arriba en Release y
  # doblarían el tiempo de la integración continua en una máquina de dos núcleos.
  # De la información de depuración, sólo las líneas (-g1): los informes de los sanitizadores dan
  # fichero y línea igual, y compilar y enlazar cada prueba cuesta bastante menos.
  BUILD_TYPE=Debug ./scripts/build.sh build-asan -DVXSII_SANITIZE=ON -DVXSII_BUILD_UI=OFF -DVXSII_BUILD_BENCH=OFF -DVXSII_BUILD_TESTS=ON -DVXSII_BUILD_E2E=OFF \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
  (cd build-asan && ctest --output-on-failure -j "$pruebas_a_la_vez" --timeout 900)
fi
