#!/usr/bin/env bash
# Compila con clang los objetivos de fuzzing (libFuzzer, ASan y UBSan) en build-fuzz/ y pasa el de
# los lectores de respuestas el tiempo dado (segundos; 60 por omisión) desde sus semillas.
#   scripts/fuzz.sh [segundos] [opciones de libFuzzer…]
set -euo pipefail
cd "$(dirname "$0")/.."
segundos="${1:-60}"
shift || true
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR=1
# De la información de depuración, sólo las líneas: bastan para la pila de un fallo (fichero y
# línea) y compila bastante más deprisa que la completa.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVXSII_FUZZ=ON \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DVXSII_BUILD_TESTS=OFF -DVXSII_BUILD_BENCH=OFF -DVXSII_BUILD_UI=OFF >/dev/null
cmake --build build-fuzz -j "${VXSII_JOBS:-$(nproc)}" --target vxsii_fuzz_respuestas
# El corpus crece en una carpeta de trabajo; las semillas del repositorio no se tocan.
corpus=build-fuzz/corpus-respuestas
mkdir -p "$corpus" build-fuzz/fallos
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
build-fuzz/tests/fuzz/vxsii_fuzz_respuestas -max_total_time="$segundos" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
  -dict=tests/fuzz/respuestas.dict -artifact_prefix=build-fuzz/fallos/ -print_final_stats=1 "$@" \
  "$corpus" tests/fuzz/semillas/respuestas
