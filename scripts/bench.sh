#!/usr/bin/env bash
# Compila en Release (build-release/) y ejecuta todos los bancos de medida de bench/.
# Los ficheros de datos grandes de los bancos se guardan en build-release/bench-datos/ y se
# reutilizan entre ejecuciones. Argumentos extra se pasan a cada banco (p. ej. --benchmark_filter=Mes).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-release
BUILD_TYPE=Release ./scripts/build.sh "$dir" -DVXSII_BUILD_BENCH=ON -DVXSII_BUILD_UI=OFF
export VXSII_BENCH_DIR="${VXSII_BENCH_DIR:-$PWD/$dir/bench-datos}"
mkdir -p "$VXSII_BENCH_DIR"
for b in "$dir"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" "$@"
done
