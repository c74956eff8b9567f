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
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${faltan[@]}"
