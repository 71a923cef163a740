#!/usr/bin/env bash
# Installs what is missing (the services too), builds with warnings as errors, and runs
# every test. CTest starts and stops the services the tests need (Firebird server, SMTP,
# CUPS) as fixtures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --testes
KVEX_CMAKE_ARGS="-DKVEX_TESTS=ON -DKVEX_WERROR=ON" bash scripts/build.sh
cd build
ctest --output-on-failure -j2 --timeout 300 "$@"
