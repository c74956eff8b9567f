#!/usr/bin/env bash
# Instala el programa y la librería compilados en las carpetas de la instalación del anfitrión:
# el programa en programas/ (ajuste "directory") y la librería en comunes/Velmorix/, donde el
# programa la busca para registrarla. Todo sólo del usuario (0700), sea cual sea la máscara de quien lo llama.
#   scripts/install-home.sh CARPETA_COMPILACION VELMORIX_HOME
set -euo pipefail
umask 077
build="$1"
home="$2"
install -d -m 0700 "$home" "$home/programas" "$home/comunes" "$home/comunes/Velmorix"
[ -f "$build/VelmorixSII" ] && install -m 0700 "$build/VelmorixSII" "$home/programas/VelmorixSII"
install -m 0700 "$build/libVxSIIGCol.so" "$home/comunes/Velmorix/libVxSIIGCol.so"
