#!/usr/bin/env bash
# Arranca en segundo plano el simulador de la agencia para la instalación de demostración.
#   scripts/start-agency.sh CARPETA_BUILD VELMORIX_HOME
# PKI de pruebas en VELMORIX_HOME/certs/agency (se crea o se reutiliza), lo presentado en
# VELMORIX_HOME/agency/agency.db, puerto y pid en VELMORIX_HOME/agency/agency.{port,pid}, registro en
# VELMORIX_HOME/logs/agency.log. Escribe la caché de direcciones del programa (work/FICHEROSII) hacia
# el simulador y, con vxsii-cert-install (las rutinas del programa), instala el certificado de
# cliente válido en el almacén personal del programa (certs/My), confía en la CA de pruebas sólo
# para 127.0.0.1 (certs/ca-local.pem) y permite 127.0.0.1 en los envíos.
# Sólo prepara instalaciones de demostración (las que llevan la marca .vxsii-demo de vxsii-demo):
# una instalación real apuntada al simulador recibiría "Correcto" de una agencia falsa.
# El simulador y los esquemas de las agencias se instalan en VELMORIX_HOME/agency (el simulador
# instalado no lee nada del repositorio). Se para con scripts/stop-agency.sh VELMORIX_HOME.
# Es idempotente: si ya hay uno en marcha, no arranca otro. La contraseña de los PKCS#12 se toma de
# VXSII_PKI_PASSWORD (por omisión "velmorix").
set -euo pipefail
umask 077
repo="$(cd "$(dirname "$0")/.." && pwd)"

if [ $# -ne 2 ]; then
  echo "uso: $0 CARPETA_BUILD VELMORIX_HOME" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
home="$2"
binario="$build/tools/agency-sim/vxsii-agency"
instalador="$build/tools/cert-install/vxsii-cert-install"
for b in "$binario" "$instalador"; do
  if [ ! -x "$b" ]; then
    echo "no está compilado: $b" >&2
    exit 1
  fi
done

if [ ! -f "$home/.vxsii-demo" ]; then
  echo "La instalación $home no es de demostración (no la creó vxsii-demo): el simulador de la agencia" >&2
  echo "no la prepara, porque le cambiaría las direcciones de envío, los servidores permitidos y los" >&2
  echo "certificados. Use una instalación de demostración (vxsii-demo --home CARPETA) con VELMORIX_HOME." >&2
  exit 3
fi

mkdir -p "$home/agency" "$home/logs" "$home/certs/My" "$home/work/FICHEROSII"
home="$(cd "$home" && pwd)"
dir="$home/agency"

# El simulador y sus esquemas, instalados juntos: se copian aparte y se renombran (el simulador en
# marcha sigue con su copia).
if ! cmp -s "$binario" "$dir/vxsii-agency"; then
  cp "$binario" "$dir/.vxsii-agency.nuevo"
  mv -f "$dir/.vxsii-agency.nuevo" "$dir/vxsii-agency"
fi
rm -rf "$dir/.schemas.nuevo"
cp -R "$repo/schemas" "$dir/.schemas.nuevo"
rm -rf "$dir/schemas"
mv "$dir/.schemas.nuevo" "$dir/schemas"
binario="$dir/vxsii-agency"
pidfile="$dir/agency.pid"
portfile="$dir/agency.port"

export VXSII_PKI_PASSWORD="${VXSII_PKI_PASSWORD:-velmorix}"

# El programa ha de poder usar el simulador: certificado de cliente en su almacén (con su formato:
# huella, contraseña cifrada), CA de pruebas de confianza y 127.0.0.1 entre los servidores
# permitidos. Repetirlo no cambia nada.
preparar_programa() {
  # Los arranques anteriores copiaban el certificado con otro formato (nombre sencillo, sin la
  # contraseña guardada), que el programa lista pero no puede abrir: se quita si es el mismo.
  local viejo="$home/certs/My/B12345674 EMPRESA DE PRUEBAS SL"
  if [ -f "$viejo.p12" ] && cmp -s "$viejo.p12" "$home/certs/agency/clientes/valido.p12"; then
    rm -f "$viejo.p12" "$viejo.pem"
  fi
  # Las empresas de demostración que presentan (las que vxsii-demo habilitó) usan este certificado,
  # también en la ejecución desatendida.
  local empresas=() nif
  while IFS= read -r nif; do
    [ -n "$nif" ] && empresas+=(--use-for "$nif")
  done < <(sqlite3 "$home/settings.db" \
    "SELECT DISTINCT seccion FROM ajustes WHERE programa_clave = 'SII' AND clave_clave = 'ENVIAREMITIDAS'" 2>/dev/null || true)
  "$instalador" --home "$home" --store My \
    --p12 "$home/certs/agency/clientes/valido.p12" --password-env VXSII_PKI_PASSWORD "${empresas[@]}" \
    --local-ca "$home/certs/agency/ca.pem" --allow-host 127.0.0.1 >> "$home/logs/agency.log" 2>&1 || {
    echo "No se pudo preparar la instalación para el simulador; últimas líneas de $home/logs/agency.log:" >&2
    tail -n 20 "$home/logs/agency.log" >&2
    return 1
  }
}

# ¿Ya en marcha? El pid ha de seguir vivo y ser el simulador.
if [ -f "$pidfile" ]; then
  pid="$(cat "$pidfile")"
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q vxsii-agency; then
    preparar_programa
    echo "El simulador de la agencia ya está en marcha (pid $pid, puerto $(cat "$portfile" 2>/dev/null))."
    exit 0
  fi
  rm -f "$pidfile"
fi

args=(--pki "$home/certs/agency" --db "$dir/agency.db" --ready-file "$portfile"
      --endpoint-cache "$home/work/FICHEROSII" --schemas "$dir/schemas")
# Se intenta el puerto de la vez anterior para que las direcciones guardadas sigan valiendo.
if [ -f "$portfile" ]; then
  args+=(--prefer-port "$(cat "$portfile")")
  rm -f "$portfile"
fi

setsid "$binario" "${args[@]}" < /dev/null >> "$home/logs/agency.log" 2>&1 &
pid=$!
echo "$pid" > "$pidfile"

# Espera a que escuche (o a que falle).
for _ in $(seq 1 100); do
  if [ -s "$portfile" ]; then
    # La PKI ya está hecha (el simulador la crea antes de escuchar).
    preparar_programa || { kill "$pid" 2>/dev/null; rm -f "$pidfile"; exit 1; }
    echo "Simulador de la agencia en https://127.0.0.1:$(cat "$portfile") (pid $pid)."
    exit 0
  fi
  if ! kill -0 "$pid" 2>/dev/null; then
    rm -f "$pidfile"
    echo "El simulador de la agencia no arrancó; últimas líneas de $home/logs/agency.log:" >&2
    tail -n 20 "$home/logs/agency.log" >&2
    exit 1
  fi
  sleep 0.1
done
echo "El simulador de la agencia no respondió a tiempo (pid $pid)." >&2
exit 1
