#!/usr/bin/env bash
# Configura y compila en la carpeta dada (por omisión build/), con el tipo y opciones dados.
#   scripts/build.sh [carpeta] [opciones de cmake…]
set -euo pipefail
cd "$(dirname "$0")/.."
# La caché de compilación (si está) se comparte entre copias del árbol y entre ejecuciones.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
export CCACHE_NOHASHDIR=1
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
