#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database and KVEX.INI beside the
# program when they are absent, and starts Sorteio KVEX.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh sorteio-kvex kvex-devdb
PASTA="$PWD/build/bin"
BANCO="$PASTA/kvex.fdb"
INI="$PASTA/KVEX.INI"
if [[ ! -f "$BANCO" ]]; then
  "$PASTA/kvex-devdb" "$BANCO"
fi
if [[ ! -f "$INI" ]]; then
  printf '[BD]\r\nCAMBD=%s/\r\nNOMSER=\r\nNOMEBANCO=kvex.fdb\r\nDEBUG=0\r\n' "$PASTA" > "$INI"
  chmod 666 "$INI"
fi
# Without a screen (a server console, an SSH session) the program only checks the connection.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Sem tela gráfica: verificando apenas a conexão com o banco de dados."
  exec "$PASTA/sorteio-kvex" --verificar
fi
exec "$PASTA/sorteio-kvex" "$@"
