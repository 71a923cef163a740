#!/usr/bin/env bash
# Builds and starts Sorteio KVEX from this checkout. The first time, it creates the demo
# database in the user's data folder ($XDG_DATA_HOME/sorteio-kvex/, outside the build, so
# that cleaning the build never deletes coupons or draws) and a KVEX.INI beside the program
# pointing at it; an existing database or KVEX.INI is never overwritten. Installing missing
# packages is the one step that needs root (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh sorteio-kvex kvex-devdb
PASTA="$PWD/build/bin"
DADOS="${XDG_DATA_HOME:-$HOME/.local/share}/sorteio-kvex"
BANCO="$DADOS/kvex.fdb"
INI="$PASTA/KVEX.INI"
if [[ ! -f "$INI" ]]; then
  printf '[BD]\r\nCAMBD=%s/\r\nNOMSER=\r\nNOMEBANCO=kvex.fdb\r\nDEBUG=0\r\n' "$DADOS" > "$INI"
fi
chave() { sed -n "s/^$1=//p" "$INI" | tr -d '\r' | head -1; }
cambd=$(chave CAMBD)
if [[ "$cambd" == "$PWD/build/"* ]]; then
  echo "Atenção: $INI guarda o banco dentro de build/ ($cambd): apagar build/ apagaria cupons e sorteios." >&2
  echo "Mova o banco para $DADOS/ e ajuste CAMBD." >&2
elif [[ -z "$(chave NOMSER)" && ( -z "$cambd" || "$cambd" == "$DADOS/" ) && ! -f "$BANCO" ]]; then
  "$PASTA/kvex-devdb" "$BANCO"
fi
# Without a screen (a server console, an SSH session) the program only checks the connection.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "Sem tela gráfica: verificando apenas a conexão com o banco de dados."
  exec "$PASTA/sorteio-kvex" --verificar
fi
exec "$PASTA/sorteio-kvex" "$@"
