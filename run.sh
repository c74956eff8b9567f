#!/usr/bin/env bash
# Instala lo necesario, compila, crea la instalación de demostración si falta y arranca el programa.
set -euo pipefail
umask 077
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_TYPE=Release VXSII_BUILD_TESTS=OFF ./scripts/build.sh build -DVXSII_BUILD_TESTS=OFF -DVXSII_BUILD_BENCH=OFF
export VELMORIX_HOME="${VELMORIX_HOME:-$HOME/.velmorix}"
# La instalación de demostración se crea cuando falta la carpeta de datos. Sólo se rehace (--force)
# una que ya era de demostración (con la marca de vxsii-demo, a la que le falten los datos); una
# instalación real no se toca nunca.
if [ ! -d "$VELMORIX_HOME/datos" ]; then
  if [ -f "$VELMORIX_HOME/.vxsii-demo" ]; then
    echo "Rehaciendo los datos de la instalación de demostración en $VELMORIX_HOME"
    build/tools/demo/vxsii-demo --home "$VELMORIX_HOME" --force
  elif [ -f "$VELMORIX_HOME/settings.db" ]; then
    echo "$VELMORIX_HOME tiene ajustes pero no es una instalación de demostración: no se crea la demostración ahí." >&2
  else
    echo "Creando la instalación de demostración en $VELMORIX_HOME"
    build/tools/demo/vxsii-demo --home "$VELMORIX_HOME"
  fi
fi
# En una instalación que no es de demostración no se instala ni se arranca nada sin que el usuario
# lo pida expresamente (VXSII_INSTALAR=1): sus programas y sus datos son los de una empresa real.
if [ ! -f "$VELMORIX_HOME/.vxsii-demo" ] && [ "${VXSII_INSTALAR:-}" != "1" ]; then
  echo "$VELMORIX_HOME no es una instalación de demostración: ./run.sh no cambia nada en ella." >&2
  echo "Para instalar ahí este programa y arrancarlo, vuelva a lanzarlo con VXSII_INSTALAR=1." >&2
  exit 1
fi
./scripts/install-home.sh build "$VELMORIX_HOME"

# El simulador de la agencia, sólo para una instalación de demostración (start-agency.sh rechaza
# las demás). Si lo arranca esta orden, lo para al terminar el programa; para pararlo a mano:
#   scripts/stop-agency.sh "$VELMORIX_HOME"
simulador_en_marcha() {
  local f="$VELMORIX_HOME/agency/agency.pid" pid
  [ -f "$f" ] || return 1
  pid="$(cat "$f")"
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && echo "$pid"
}
if [ -x build/tools/agency-sim/vxsii-agency ] && [ -f "$VELMORIX_HOME/.vxsii-demo" ]; then
  antes="$(simulador_en_marcha || true)"
  ./scripts/start-agency.sh build "$VELMORIX_HOME"
  despues="$(simulador_en_marcha || true)"
  if [ -n "$despues" ] && [ "$despues" != "$antes" ]; then
    trap './scripts/stop-agency.sh "$VELMORIX_HOME"' EXIT
  fi
elif [ ! -f "$VELMORIX_HOME/.vxsii-demo" ]; then
  echo "$VELMORIX_HOME no es una instalación de demostración: no se arranca el simulador de la agencia."
fi
"$VELMORIX_HOME/programas/VelmorixSII" "$@"
