#!/usr/bin/env bash
# Instala los paquetes de Debian que necesitan la compilación, las pruebas y el simulador.
# Es idempotente: sólo llama a apt-get cuando falta algún paquete.
set -euo pipefail

PAQUETES=(
  build-essential cmake pkg-config git ca-certificates openssl ccache
  libsqlite3-dev sqlite3
  libxml2-dev libxml2-utils
  libcurl4-openssl-dev libssl-dev
  nlohmann-json3-dev
  libcairo2-dev libpango1.0-dev
  libxlsxwriter-dev libzip-dev
  qt6-base-dev libgl-dev
  fonts-dejavu-extra qt6-translations-l10n
  libcpp-httplib-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils xdg-utils
  clang libclang-rt-14-dev
)

faltan=()
for p in "${PAQUETES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    faltan+=("$p")
  fi
done

if [ ${#faltan[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# apt-get espera al gestor de paquetes si otro lo tiene ocupado (una actualización automática al
# arrancar el equipo, otra consola) en vez de fallar: espera el cerrojo de dpkg y, si falla por el
# de las listas, lo reintenta durante unos minutos.
apt_con_espera() {
  local intento salida
  for intento in $(seq 1 60); do
    if salida="$($SUDO apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1)"; then
      [ -n "$salida" ] && printf '%s\n' "$salida"
      return 0
    fi
    if ! grep -qiE 'could not get lock|unable to lock|no se pudo bloquear|no se pudo obtener el bloqueo' <<< "$salida"; then
      printf '%s\n' "$salida" >&2
      return 1
    fi
    [ "$intento" -eq 1 ] && echo "El gestor de paquetes está ocupado; se espera a que termine..." >&2
    sleep 10
  done
  printf '%s\n' "$salida" >&2
  return 1
}

apt_con_espera update -qq
apt_con_espera install -y -qq --no-install-recommends "${faltan[@]}"
