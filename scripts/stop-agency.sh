#!/usr/bin/env bash
# Para el simulador de la agencia que scripts/start-agency.sh arrancó para una instalación.
#   scripts/stop-agency.sh [VELMORIX_HOME]     (por omisión VELMORIX_HOME o ~/.velmorix)
set -euo pipefail
home="${1:-${VELMORIX_HOME:-${HOME:?defina VELMORIX_HOME o HOME}/.velmorix}}"
pidfile="$home/agency/agency.pid"
if [ ! -f "$pidfile" ]; then
  echo "No hay ningún simulador de la agencia en marcha para $home."
  exit 0
fi
pid="$(cat "$pidfile")"
# Vivo y no zombi (no es hijo de nadie que lo espere: lo recoge quien pueda).
vivo() {
  kill -0 "$1" 2>/dev/null && [ "$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)" != Z ]
}
# Sólo se para si el pid sigue siendo el simulador (el número pudo reutilizarse).
if [ -n "$pid" ] && vivo "$pid" && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q vxsii-agency; then
  kill -TERM "$pid"
  for _ in $(seq 1 50); do
    vivo "$pid" || break
    sleep 0.1
  done
  if vivo "$pid"; then
    echo "El simulador de la agencia (pid $pid) no se detuvo." >&2
    exit 1
  fi
  echo "Simulador de la agencia detenido (pid $pid)."
else
  echo "No hay ningún simulador de la agencia en marcha para $home."
fi
rm -f "$pidfile"
