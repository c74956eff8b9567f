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

# Mensaje de 10.000 emitidas al lado del de referencia (zeep, el motor SOAP de los módulos SII de
# código abierto), cuando está en ../shared/peers: proceso entero, tiempo y pico de memoria.
par=../shared/peers/zeep_build_emitidas.py
if [ -f "$par" ]; then
  if ! /usr/bin/python3 -c 'import zeep' 2>/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y -q python3-zeep >/dev/null; else sudo apt-get install -y -q python3-zeep >/dev/null; fi
  fi
  t=$(mktemp)
  # El proceso del mensaje sólo con la librería (sin el banco de Google ni el transporte, que no envía).
  /usr/bin/time -f '%e %M' -o "$t" "$dir/bench/bench_mensaje_proceso" emitidas 10000 "$VXSII_BENCH_DIR/proceso" >/dev/null
  read -r nuestro_s nuestro_kb <"$t"
  /usr/bin/time -f '%e %M' -o "$t" /usr/bin/python3 "$par" 10000 "$VXSII_BENCH_DIR/zeep_emitidas.xml"
  read -r par_s par_kb <"$t"
  rm -f "$t"
  echo "== 10.000 emitidas, proceso entero"
  echo "VxSIIGCol: ${nuestro_s} s, pico ${nuestro_kb} KB"
  echo "zeep:      ${par_s} s, pico ${par_kb} KB"
  awk -v a="$nuestro_s" -v b="$par_s" 'BEGIN { if (a > 0) printf "zeep / VxSIIGCol: %.1f veces\n", b / a }'
fi
