#!/usr/bin/env bash
# Instala lo necesario, compila, crea la instalación de demostración si falta y arranca el programa.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_TYPE=Release VXSII_BUILD_TESTS=OFF ./scripts/build.sh build -DVXSII_BUILD_TESTS=OFF -DVXSII_BUILD_BENCH=OFF
export VELMORIX_HOME="${VELMORIX_HOME:-$HOME/.velmorix}"
# La instalación de demostración se crea cuando falta la carpeta de datos (settings.db solo no
# basta: el simulador también escribe ajustes).
if [ ! -d "$VELMORIX_HOME/datos" ]; then
  echo "Creando la instalación de demostración en $VELMORIX_HOME"
  if [ -f "$VELMORIX_HOME/settings.db" ]; then
    build/tools/demo/vxsii-demo --home "$VELMORIX_HOME" --force
  else
    build/tools/demo/vxsii-demo --home "$VELMORIX_HOME"
  fi
fi
./scripts/install-home.sh build "$VELMORIX_HOME"
if [ -x build/tools/agency-sim/vxsii-agency ] && [ -f scripts/start-agency.sh ]; then
  ./scripts/start-agency.sh build "$VELMORIX_HOME"
fi
exec "$VELMORIX_HOME/programas/VelmorixSII" "$@"
