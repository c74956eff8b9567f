#!/usr/bin/env bash
# Configura y compila en la carpeta dada (por omisión build/), con el tipo y opciones dados.
#   scripts/build.sh [carpeta] [opciones de cmake…]
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${1:-build}"
shift || true
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
