#!/usr/bin/env bash
# Builds the Debian package build/sorteio-kvex_<version>_amd64.deb: the program, kvex-devdb,
# the draw checker sorteio-kvex-auditoria,
# the menu entry and icon, the draw server's systemd unit, and dependencies found by
# dpkg-shlibdeps. Install it with: sudo apt-get install ./build/sorteio-kvex_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh sorteio-kvex kvex-devdb sorteio-kvex-auditoria
rm -f build/sorteio-kvex_*.deb
(cd build && cpack -G DEB >/dev/null)
ls build/sorteio-kvex_*.deb
