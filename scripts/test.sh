#!/usr/bin/env bash
# Installs what is missing (the services too), builds with warnings as errors, and runs
# every test. CTest starts and stops the services the tests need (a private Firebird
# server, SMTP, CUPS) as fixtures. Around the run, tools/verificar-firebird-maquina.sh
# checks that a Firebird service of the machine and its logins come out as they went in.
set -euo pipefail
cd "$(dirname "$0")/.."
estado=$(mktemp)
trap 'rm -f "$estado"' EXIT
bash tools/verificar-firebird-maquina.sh antes "$estado"
bash scripts/install-deps.sh --testes
bash tools/verificar-firebird-maquina.sh antes-se-ausente "$estado"
KVEX_CMAKE_ARGS="-DKVEX_TESTS=ON -DKVEX_WERROR=ON" bash scripts/build.sh
resultado=0
(cd build && ctest --output-on-failure -j2 --timeout 300 "$@") || resultado=$?
bash tools/verificar-firebird-maquina.sh depois "$estado" || resultado=1
exit "$resultado"
